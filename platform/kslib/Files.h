#pragma once
// Whole-file helpers of the utility library: a file read whole into a text,
// and a text written as the whole content of a file. Each answers 0 or the
// errno-style code of the step that failed.

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

// Reads the whole file into the text, replacing what it held. On a failure
// the text holds what could be read before it. Only a regular file is read: a
// folder answers EISDIR and a FIFO, device or socket EINVAL, without waiting.
int getData(const std::string& path, std::string& text);

// Writes the text as the whole content of the file: the file is created with
// the mode (less the umask) when it does not exist, else emptied first and
// its mode left as it is. A write that stops short answers EIO; a failing
// close answers its code. Files that hold a secret are written with 0600.
// A FIFO that nobody reads answers ENXIO at once instead of holding the caller.
int setData(const std::string& path, const std::string& text, mode_t mode = 0644);
int writeToFile(const std::string& fileName, const std::string& text, mode_t mode = 0644);

// Writes all the bytes to an open descriptor, going on after interrupted and
// partial writes; 0, EIO for a write that stops short, or the write's code.
int writeAll(int fd, const char* data, size_t size);

namespace kslib {

enum class PrivateWrite { Written, NotCreated, NotWritten };

// Writes the text as the whole content of a file only its owner may read: into
// a 0600 temporary file beside it, flushed, then renamed over it, so that the
// file is never readable by others (also when it replaces an older one) and
// never seen half written. NotCreated: the path names a folder or the
// temporary file cannot be made; NotWritten: the path names something that
// is not a regular file (a device, FIFO, symbolic link or socket) or a file
// with further hard links, which are all left untouched, or writing or
// renaming failed. On a failure errno holds the reason: EISDIR for a folder,
// EINVAL for what is not a regular file, EMLINK for further hard links, else
// the code of the step that failed.
PrivateWrite writePrivateFile(const std::string& path, const std::string& text);

// Opens a file for reading without ever waiting on it: a descriptor of a
// regular file (flags are added to the open flags, e.g. O_NOFOLLOW), or -1
// with errno set; EISDIR for a folder, EINVAL for a FIFO, device or socket.
int openRegularFile(const std::string& path, int flags = 0);

// Opens a file that a command writes its output into, without ever waiting on
// it: a new file is created with the mode (less the umask); an existing one is
// taken only when it is a regular file, and is then emptied. access is O_WRONLY
// or O_RDWR. -1 with errno set when it cannot: EISDIR for a folder, EINVAL for
// a FIFO, device or socket (none of them is opened or touched), else the code
// of the step that failed.
int openOutputFile(const std::string& path, mode_t mode, int access = O_WRONLY);

// Writes the text as the whole content of an output file opened as
// openOutputFile opens it; 0 or the code of the step that failed (EIO for a
// write that stops short).
int writeOutputFile(const std::string& path, const std::string& text, mode_t mode);

// The text of a code the file helpers answer; EINVAL, their answer for a path
// that is no regular file, reads "not a regular file".
std::string fileErrorText(int code);

// A failure on a file as every failure on a file is told: the text of what
// failed, which names the file, then a colon and the system's reason for the
// code ("Failed to create file out/a.args: No such file or directory").
std::string fileFailureText(const std::string& failure, int code);

// Owns an open descriptor (or -1) and closes it when it goes out of scope
// unless closed before.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Takes another descriptor, closing the one it held.
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes the descriptor now: 0, or the code of a failing close.
    int close();

private:
    int fd_;
};

// A file written whole beside the one it is to replace, and put in its place
// only once complete, so that the path never holds part of the new content and
// keeps the old one through any failure. The new file is made in the path's
// folder, hidden (".<name>.<six random characters>"), with the mode less the
// umask; replace() renames it over the path. The new file goes with the object
// unless it took the path's place, and with the process when a SIGTERM or
// SIGHUP whose action is the default one ends it meanwhile (the handler only
// unlinks the path, prepared before, and raises the signal again; one
// replacing file of a process at a time is so watched).
class ReplacingFile {
public:
    ReplacingFile(const std::string& path, mode_t mode);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // 0 when the new file was made, else why not: EISDIR for a path that ends
    // in '/', else the code of the step that failed (ENOENT for a missing
    // folder, EACCES for one that cannot be written ...).
    int failure() const { return failure_; }
    int fd() const { return file_.get(); }
    // Writes all the bytes to the new file: 0, or the code of the write that failed.
    int write(std::string_view bytes);
    // Flushes the new file to the disk, closes it and renames it over the path:
    // 0, or the code of the step that failed, the new file then removed.
    int replace();

private:
    void discard();

    std::string path_;
    std::string temporary_;  // the new file's path while it is not in place
    Descriptor file_{-1};
    int failure_ = 0;
};

}  // namespace kslib
