// Gives every layer library at least one source while its folders are still being filled.
