// Shared by the sample's tests.
