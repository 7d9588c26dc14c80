// The generic storage base; written with its tests.
