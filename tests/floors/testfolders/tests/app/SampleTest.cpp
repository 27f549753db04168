// A test of the sample tree.
