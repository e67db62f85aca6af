// Entry routine; start-up, main loop and shutdown arrive with the engine.
int main() { return 0; }
