// Placeholder entry point until the runtime lands.
int main() { return 0; }
