// Out-of-line pieces of the test doubles.
