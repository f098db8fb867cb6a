// Control of the native stand-in platform: in-memory files, captured
// output, environment, directories, recorded program starts and keys.
#ifndef VXM_FAKE_PLATFORM_H
#define VXM_FAKE_PLATFORM_H

#include <string>
#include <vector>

// The byte the argument area holds at a fresh start; the smallest buffer
// sys_current_dir accepts, as on DOS.
enum { fake_poison = 0x55, fake_current_dir_min = 67, fake_junk = 0xEE };

struct fake_start {
    int mode;
    std::string path;
    std::string tail;   // count byte, text, carriage return
    bool area_held;     // the read area was still held at the start
};

// A successful overlay start leaves the program: the stand-in throws this.
struct fake_overlay_exit {
    int status;
};

struct fake_state {
    std::string out, err;            // bytes written to handles 1 and 2
    bool out_is_device = false;
    std::vector<std::pair<std::string, std::string>> files;  // path, bytes
    // Paths that open as a character device, and the bytes it gives.
    std::vector<std::pair<std::string, std::string>> devices;
    std::vector<std::string> env;    // "NAME=value"
    std::string cwd[27];             // per drive, index 1 = A:; "\\WORK"
    int current_drive = 3;           // C:
    bool cwd_fails = false;
    int read_error_after = -1;       // read fails once this many bytes went
    int read_chunk = 4096;           // most bytes one read returns
    std::vector<int> reads;          // the count each read asked for
    bool seek_fails = false;         // sys_seek_back fails
    // The read area a fresh process finds, as the DOS start-up's in a
    // roomy DOS; sys_drop_read_area fills it with fake_junk, and a read
    // into it after that fails. Each start notes whether the area was
    // still held (fake_start).
    int read_area_bytes = 0x7E00;
    bool read_area_held = false;
    // sys_batch_area finds no room; it finds none either while the read
    // area is held, whose memory the batch takes on DOS.
    bool batch_area_fails = false;
    // Program starts: each returns the next scripted status (default 0);
    // a status of -1 fails with the matching error code (default
    // error_noent).
    std::vector<fake_start> starts;
    std::vector<int> start_results;
    std::vector<int> start_errors;
    // Starts that change the current drive's directory, as "cd" does:
    // {start counted from 0, the directory it leaves ("" the root)}.
    std::vector<std::pair<int, std::string>> start_cd;
    int overlay_status = 0;
    // sys_exec_batch declines, as a platform may when memory is tight.
    bool batch_refused = false;
    // What sys_exec_batch was handed: the path, each line as its flag and
    // tail (count byte, text, CR), the key wait, the texts (the error
    // texts by code, the bad character text, the key prompt); batches
    // counts the calls. It runs the lines as the resident part does,
    // writing the texts it was handed.
    int batches = 0;
    std::string batch_path;
    std::vector<std::pair<int, std::string>> batch_lines;
    bool batch_wait = false;
    std::vector<std::string> batch_texts;
    // Keys: polls that report nothing before the first key shows up, and
    // the keys themselves.
    int polls_before_keys = 0;
    std::vector<int> keys;
    int polls = 0;
    int keys_read = 0;
    std::vector<std::string> events;  // "out", "exec", "key" order of effects
    // Every path the program search asked about, in order.
    std::vector<std::string> probes;
    // Keys that come later: {poll, key} is waiting from that call of
    // key_available on (every call counts); a read before then waits for
    // it. They follow the keys above.
    std::vector<std::pair<int, int>> later_keys;
    int later_read = 0;
};

fake_state &fake();
// Clears the platform and starts a fresh process.
void fake_reset();
void fake_add_file(const std::string &path, const std::string &bytes);
void fake_add_device(const std::string &path, const std::string &bytes);
// Handles that sys_open_read gave and sys_close has not closed.
int fake_open_handles();

// Runs the driver as a DOS program would be started, as a fresh process
// (settings, interpreter name, argument area and console as at a start;
// the platform's files, environment and scripts as the test set them):
// argv[0] and the rest. Returns the exit status (an overlay's when it
// took the program's place).
int fake_run(const std::vector<std::string> &args);

#endif
