// A short header: passes.
class Short {};
