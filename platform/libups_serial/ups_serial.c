/* Native serial-port library: filled in by the serial layer. */
int ups_serial_placeholder(void);
__attribute__((visibility("default"))) int ups_serial_placeholder(void) { return 0; }
