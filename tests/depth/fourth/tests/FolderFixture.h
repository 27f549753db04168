// A sample tree for the fixture depth check's own test: never compiled.
#pragma once

class Scopes {
};

// Level one: a folder's fixture, with a helper class beside it that is no level.
class FolderTest : public corvex::test::ScreenTest, protected Scopes {
};

// Level two: a file's fixture.
class FileTest : public FolderTest {
};
