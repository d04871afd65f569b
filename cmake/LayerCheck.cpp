// The program of a layer's link check (cmake/Layers.cmake): it links every
// object of one library with the libraries that library names, and nothing
// else, so a call across the layers fails to link.
int main() { return 0; }
