// Nothing of its own: the object that carries the tests' precompiled headers.
