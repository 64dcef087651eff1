// The one source of every link check: the library under check brings all the code.
