/* Serial-port access over termios; see include/ups_serial.h. */
#define _GNU_SOURCE
#include "ups_serial.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

/* A scan stops adding ports once MAX_PORTS are listed, and open_port answers
   UPS_SERIAL_TOO_MANY_FILES once MAX_HANDLES ports are open. */
#define MAX_PORTS 256
#define MAX_HANDLES 64
#define TEXT_SIZE 256

typedef struct ListedPort {
    char name[PATH_MAX];
    char description[TEXT_SIZE];
    char hardware_id[TEXT_SIZE];
} ListedPort;

/* One slot of the handle table: the slot at index i belongs to handle i + 1. */
typedef struct OpenPort {
    int fd; /* -1 when the slot is free */
    uint32_t read_timeout_ms;
    uint32_t write_timeout_ms;
} OpenPort;

/* Refilled in place by each list_ports call. get_port_info hands out pointers into this table, so
   a new scan changes the texts behind the old pointers. */
static ListedPort listed[MAX_PORTS];
static int listed_count;
static OpenPort open_ports[MAX_HANDLES];
/* Static memory starts as zeros, and 0 is a valid descriptor. Until init_open_ports has set every
   slot to -1, port_for must not trust the table. */
static int open_ports_ready;

static void init_open_ports(void)
{
    if (open_ports_ready)
        return;
    for (int i = 0; i < MAX_HANDLES; ++i)
        open_ports[i].fd = -1;
    open_ports_ready = 1;
}

/* Turns a handle from 1 to 64 into its slot, or NULL when it is out of range or closed. Slots are
   reused, so a number means the same port only until close_port. */
static OpenPort *port_for(int64_t handle)
{
    if (handle < 1 || handle > MAX_HANDLES || !open_ports_ready)
        return NULL;
    OpenPort *port = &open_ports[handle - 1];
    return port->fd >= 0 ? port : NULL;
}

/* Reads the first line of a small sysfs file into out; 0 on success. */
static int read_attribute(const char *dir, const char *name, char *out, size_t size)
{
    char path[PATH_MAX];
    /* snprintf returns the length it wanted to write, so a result of sizeof path or more means the
       path was cut and would name another file. */
    if (snprintf(path, sizeof path, "%s/%s", dir, name) >= (int)sizeof path)
        return -1;
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    /* An empty file counts as a missing attribute. */
    if (!fgets(out, (int)size, file)) {
        fclose(file);
        return -1;
    }
    fclose(file);
    /* Cuts at the line end: "0403\n" becomes "0403". Without a line end strcspn stops at the
       terminator, and nothing changes. */
    out[strcspn(out, "\r\n")] = '\0';
    return 0;
}

/* Offers the next free entry, cleared, without claiming it. The caller raises listed_count once
   the entry is filled; NULL means the table is full. */
static ListedPort *next_slot(void)
{
    if (listed_count >= MAX_PORTS)
        return NULL;
    ListedPort *port = &listed[listed_count];
    memset(port, 0, sizeof *port);
    return port;
}

/* Adds /dev/<name> when sysfs shows a device behind it; USB devices get their
 * vendor and product ids from the nearest USB ancestor. */
static void add_sysfs_port(const char *name)
{
    char link[PATH_MAX];
    char device[PATH_MAX];
    if (snprintf(link, sizeof link, "/sys/class/tty/%s/device", name) >= (int)sizeof link)
        return;
    /* Resolving the link gives the place in the real device tree, which the walk through the
       parent directories below depends on. */
    if (!realpath(link, device))
        return; /* virtual terminals and the like have no device */

    ListedPort *port = next_slot();
    if (!port)
        return;
    snprintf(port->name, sizeof port->name, "/dev/%s", name);
    snprintf(port->description, sizeof port->description, "%s", name);
    /* Stays in place when the walk finds no USB ancestor. */
    snprintf(port->hardware_id, sizeof port->hardware_id, "n/a");

    char dir[PATH_MAX];
    snprintf(dir, sizeof dir, "%s", device);
    /* Drops one path component per round until a directory holds both ids. From
       .../1-2/1-2:1.0/ttyUSB0 it passes the tty and the interface and stops at 1-2, the USB
       device. Reaching the length of /sys/devices ends the search. */
    while (strlen(dir) > strlen("/sys/devices")) {
        char vendor[16], product[16];
        if (read_attribute(dir, "idVendor", vendor, sizeof vendor) == 0
            && read_attribute(dir, "idProduct", product, sizeof product) == 0) {
            char serial[64] = "";
            char text[128] = "";
            /* The serial number is optional: when it can't be read the text stays empty and the
               SER= part is left out. */
            read_attribute(dir, "serial", serial, sizeof serial);
            if (read_attribute(dir, "product", text, sizeof text) == 0)
                snprintf(port->description, sizeof port->description, "%s", text);
            /* Ids 0403 and 6001 with serial A1 give "USB VID:PID=0403:6001 SER=A1". */
            snprintf(port->hardware_id, sizeof port->hardware_id, "USB VID:PID=%.4s:%.4s%s%s", vendor,
                     product, serial[0] ? " SER=" : "", serial);
            break;
        }
        char *slash = strrchr(dir, '/');
        if (!slash)
            break;
        *slash = '\0';
    }
    ++listed_count;
}

/* Adds the entries of UPS_SERIAL_EXTRA_PORTS: "PATH=VVVV:PPPP[,...]". */
static void add_extra_ports(void)
{
    const char *value = getenv("UPS_SERIAL_EXTRA_PORTS");
    if (!value || !*value)
        return;
    /* strtok_r writes into the string it splits, and the environment's own text must stay as it
       is. */
    char *copy = strdup(value);
    if (!copy)
        return;
    char *saveptr = NULL;
    for (char *entry = strtok_r(copy, ",", &saveptr); entry; entry = strtok_r(NULL, ",", &saveptr)) {
        /* The last equals sign separates path and ids, so a path may contain one itself. An entry
           with no path before it is skipped. */
        char *equals = strrchr(entry, '=');
        if (!equals || equals == entry)
            continue;
        *equals = '\0';
        unsigned vendor = 0, product = 0;
        char rest = 0;
        /* The extra %c catches trailing characters: "0403:6001" converts two items and is
           accepted, "0403:6001x" converts three and "0403" one, and both are skipped. */
        if (sscanf(equals + 1, "%x:%x%c", &vendor, &product, &rest) != 2)
            continue;
        ListedPort *port = next_slot();
        if (!port)
            break;
        snprintf(port->name, sizeof port->name, "%s", entry);
        snprintf(port->description, sizeof port->description, "%s", entry);
        /* The mask keeps each id at four digits: 12345 becomes 2345. */
        snprintf(port->hardware_id, sizeof port->hardware_id, "USB VID:PID=%04X:%04X", vendor & 0xFFFF,
                 product & 0xFFFF);
        ++listed_count;
    }
    free(copy);
}

/* Plain byte order, so ttyUSB10 comes before ttyUSB2. */
static int compare_names(const struct dirent **a, const struct dirent **b)
{
    return strcmp((*a)->d_name, (*b)->d_name);
}

int list_ports(void)
{
    listed_count = 0;
    struct dirent **entries = NULL;
    /* On failure scandir returns -1 and entries stays NULL: the loop is skipped, free does
       nothing, and the extra ports are still listed. */
    int n = scandir("/sys/class/tty", &entries, NULL, compare_names);
    for (int i = 0; i < n; ++i) {
        if (entries[i]->d_name[0] != '.')
            add_sysfs_port(entries[i]->d_name);
        free(entries[i]);
    }
    free(entries);
    add_extra_ports();
    return listed_count;
}

void get_port_info(int index, UserPortInfo *info)
{
    if (!info)
        return;
    /* Static, because the caller keeps the pointer after this function has returned. */
    static const char empty[] = "";
    if (index < 0 || index >= listed_count) {
        info->port_name = empty;
        info->description = empty;
        info->hardware_id = empty;
        return;
    }
    info->port_name = listed[index].name;
    info->description = listed[index].description;
    info->hardware_id = listed[index].hardware_id;
}

/* Returns 0 for a rate that isn't listed. That is also the value of B0, which means hang up, so it
   can't be mistaken for a usable speed. */
static speed_t speed_for(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}

int64_t open_port(const char *port_name, int baud, uint32_t read_timeout_ms, uint32_t write_timeout_ms)
{
    init_open_ports();
    speed_t speed = speed_for(baud);
    if (!port_name || !*port_name || speed == 0)
        return UPS_SERIAL_INVALID_ARGUMENT;

    int slot = -1;
    for (int i = 0; i < MAX_HANDLES; ++i) {
        if (open_ports[i].fd < 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0)
        return UPS_SERIAL_TOO_MANY_FILES;

    /* O_NONBLOCK keeps open from waiting for a carrier and leaves all later waiting to poll.
       O_NOCTTY stops the port from becoming the controlling terminal, and O_CLOEXEC keeps started
       programs from inheriting the descriptor and with it the lock. */
    int fd = open(port_name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EBUSY)
            return UPS_SERIAL_ALREADY_OPEN;
        if (errno == EMFILE || errno == ENFILE)
            return UPS_SERIAL_TOO_MANY_FILES;
        return UPS_SERIAL_OPEN_FAILED;
    }
    /* TIOCEXCL keeps other openers out (but not root); the lock also covers
     * root and this very process. */
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        /* Saved first, since close may overwrite errno. */
        int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? UPS_SERIAL_ALREADY_OPEN : UPS_SERIAL_OPEN_FAILED;
    }
    struct termios tio;
    if (tcgetattr(fd, &tio) != 0) {
        close(fd);
        return UPS_SERIAL_OPEN_FAILED;
    }
    ioctl(fd, TIOCEXCL);
    cfmakeraw(&tio); /* no CR/LF translation, no echo */
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    /* With software flow control on, the bytes 0x11 and 0x13 would be taken as control characters
       instead of data. */
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    /* With both at 0 a read returns at once, with 0 when nothing is there; the time-outs come from
       wait_for. */
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        close(fd);
        return UPS_SERIAL_OPEN_FAILED;
    }
    /* Raise DTR and RTS; pseudo-terminals refuse modem lines, which is fine. */
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIS, &lines);
    tcflush(fd, TCIOFLUSH);

    /* The slot is taken only after the last step that can fail, so the error paths above just
       close the descriptor. */
    open_ports[slot].fd = fd;
    open_ports[slot].read_timeout_ms = read_timeout_ms;
    open_ports[slot].write_timeout_ms = write_timeout_ms;
    return slot + 1;
}

/* Returns poll's result: positive when ready, 0 on time-out, negative on failure. The time is
   capped at INT_MAX because a larger value would turn negative as an int, and poll would then wait
   without end. */
static int wait_for(int fd, short events, uint32_t timeout_ms, short *revents)
{
    struct pollfd pfd = {.fd = fd, .events = events, .revents = 0};
    int timeout = timeout_ms > INT_MAX ? INT_MAX : (int)timeout_ms;
    int r;
    do {
        r = poll(&pfd, 1, timeout);
    } while (r < 0 && errno == EINTR);
    *revents = pfd.revents;
    return r;
}

size_t read_port(int64_t handle, uint8_t *buffer, size_t capacity)
{
    OpenPort *port = port_for(handle);
    if (!port)
        return 0;
    /* Not 0, which would tell the caller that the port is gone. */
    if (!buffer || capacity == 0)
        return (size_t)-1;
    /* A reply usually waits already when it is read: take it without a poll.
       Nothing yet, or a line that is gone, goes by the poll below. */
    ssize_t n;
    do {
        n = read(port->fd, buffer, capacity);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        return (size_t)n;
    short revents = 0;
    int r = wait_for(port->fd, POLLIN, port->read_timeout_ms, &revents);
    if (r == 0)
        return (size_t)-1;
    if (r < 0)
        return 0;
    /* POLLIN is tested rather than POLLHUP, so data that arrived before a hang-up is still
       delivered. */
    if (!(revents & POLLIN))
        return 0; /* hang-up or error without data: the device is gone */
    do {
        n = read(port->fd, buffer, capacity);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
        return (size_t)n;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return (size_t)-1;
    /* The poll promised input, so a read of 0 bytes, or an error other than EAGAIN, means the port
       is gone. */
    return 0;
}

size_t write_port(int64_t handle, const uint8_t *data, size_t length, int8_t flags)
{
    (void)flags;
    OpenPort *port = port_for(handle);
    if (!port || (!data && length > 0))
        return (size_t)-1;
    if (length == 0)
        return 0;
    /* The port is non-blocking and almost always has room: write first and
       wait for room only when it has none, sparing a poll per character. */
    ssize_t n;
    do {
        n = write(port->fd, data, length);
    } while (n < 0 && errno == EINTR);
    /* The count may be less than length; the caller has to send the rest. */
    if (n >= 0)
        return (size_t)n;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
        return (size_t)-1;
    short revents = 0;
    int r = wait_for(port->fd, POLLOUT, port->write_timeout_ms, &revents);
    if (r <= 0 || !(revents & POLLOUT))
        return (size_t)-1;
    do {
        n = write(port->fd, data, length);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? (size_t)-1 : (size_t)n;
}

void flush(int64_t handle)
{
    OpenPort *port = port_for(handle);
    if (!port)
        return;
    /* Only input that is there needs dropping; the flush itself costs more
       than asking, once a second. */
    int waiting = 0;
    /* If the driver can't tell how much is waiting, the input is flushed anyway. Output still
       being sent is not touched. */
    if (ioctl(port->fd, FIONREAD, &waiting) != 0 || waiting > 0)
        tcflush(port->fd, TCIFLUSH);
}

void close_port(int64_t handle)
{
    OpenPort *port = port_for(handle);
    if (!port)
        return;
    close(port->fd); /* also drops the lock */
    /* Frees the slot and makes a second close_port on the same handle do nothing. */
    port->fd = -1;
}
