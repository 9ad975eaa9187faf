/*
 * Serial-port access for the UPS link: a small C API over termios.
 *
 * Every port is opened raw, 8N1, without flow control. Reads and writes wait
 * at most the time-outs given to open_port, so no call blocks for long.
 * Ports are found in the tty class of sysfs; the environment variable
 * UPS_SERIAL_EXTRA_PORTS adds further ports ("PATH=VVVV:PPPP" entries,
 * comma-separated, ids in hex), which is how pseudo-terminals are offered.
 *
 * Calls for one handle may come from different threads, one at a time.
 * list_ports and get_port_info are meant for a single thread.
 */
#ifndef UPS_SERIAL_H
#define UPS_SERIAL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define UPS_SERIAL_API __attribute__((visibility("default")))
#else
#define UPS_SERIAL_API
#endif

/* One listed port. The texts belong to the library and stay valid until the
 * next list_ports call; none of the pointers is ever null. */
typedef struct UserPortInfo {
    const char *port_name;   /* path to pass to open_port */
    const char *description; /* free text */
    const char *hardware_id; /* "USB VID:PID=vvvv:pppp ..." for USB devices, else "n/a" */
    void *reserved;
} UserPortInfo;

/* Result codes of open_port (a handle is always > 0). */
enum {
    UPS_SERIAL_INVALID_ARGUMENT = -1,
    UPS_SERIAL_ALREADY_OPEN = -2,
    UPS_SERIAL_TOO_MANY_FILES = -3,
    UPS_SERIAL_OPEN_FAILED = -4
};

/* Scans the ports present now; returns how many get_port_info can describe. */
UPS_SERIAL_API int list_ports(void);

/* Fills *info for index 0 .. list_ports()-1; out-of-range indexes give
 * empty texts. */
UPS_SERIAL_API void get_port_info(int index, UserPortInfo *info);

/* Opens a port exclusively. read_timeout_ms bounds each read_port call and
 * write_timeout_ms each write_port call. Returns a handle > 0 or one of the
 * negative codes above (UPS_SERIAL_ALREADY_OPEN when another holder has it). */
UPS_SERIAL_API int64_t open_port(const char *port_name, int baud, uint32_t read_timeout_ms,
                                 uint32_t write_timeout_ms);

/* Reads what has arrived, up to capacity bytes. Returns the byte count (> 0),
 * 0 when the port is gone, or (size_t)-1 when nothing arrived in time. */
UPS_SERIAL_API size_t read_port(int64_t handle, uint8_t *buffer, size_t capacity);

/* Writes up to length bytes. Returns the count written or (size_t)-1 on a
 * failure or time-out. flags is reserved and must be 0. */
UPS_SERIAL_API size_t write_port(int64_t handle, const uint8_t *data, size_t length, int8_t flags);

/* Discards received input that has not been read yet. */
UPS_SERIAL_API void flush(int64_t handle);

/* Releases the port; the handle is invalid afterwards. */
UPS_SERIAL_API void close_port(int64_t handle);

#ifdef __cplusplus
}
#endif

#endif
