// Program entry of belmokar.
int main() { return 0; }
