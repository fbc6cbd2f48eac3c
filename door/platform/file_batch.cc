#include "door/platform/file_batch.h"

#include <fcntl.h>
#include <liburing.h>
#include <pthread.h>

#include <cerrno>
#include <cstdint>

#include "door/platform/process_id.h"

namespace door {
namespace {

// Room in the ring for the largest batch: a save of four files and its
// journal is five writes of four steps each, or eleven folder steps.
constexpr unsigned kRingEntries = 64;
// Descriptor slots the batches open files into (never the process's own
// descriptor table: nothing a batch opens can leak into a program started
// later).
constexpr unsigned kSlots = 16;
constexpr unsigned kFolderSlot = kSlots - 1;
// Files read in one batch, and the most each may hold: the largest game's
// planet file is 43 200 bytes.
constexpr size_t kReadSlots = 8;
constexpr size_t kReadBytes = 128 * 1024;

BatchMode mode = BatchMode::kKernel;

struct Ring {
  io_uring ring{};
  pid_t owner = 0;  // the process that made it; 0: none made (or unusable)
  pthread_t thread{};  // and the thread: the only one that may use it
  bool refused = false;
};

Ring ring_of_process;

// Makes the process's ring. A kernel without the features a batch relies on
// (files opened into slots and used by the next step of the same chain:
// 5.17), or one that forbids rings, is asked once.
bool MakeRing(Ring& r) {
  io_uring_params params{};
  // Only this thread submits, and completions are worked off when it waits
  // for them (6.1 and later); an older kernel takes the ring without that.
  params.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN;
  if (io_uring_queue_init_params(kRingEntries, &r.ring, &params) != 0) {
    params = io_uring_params{};
    if (io_uring_queue_init_params(kRingEntries, &r.ring, &params) != 0) return false;
  }
  if ((params.features & IORING_FEAT_LINKED_FILE) == 0 || io_uring_register_files_sparse(&r.ring, kSlots) != 0) {
    io_uring_queue_exit(&r.ring);
    return false;
  }
  r.owner = ProcessId();
  r.thread = pthread_self();
  return true;
}

// The ring, made at the first batch; null when batches are not to be had,
// or on a thread other than the one that made it (the door has one thread;
// any other does its file work call by call). A forked child makes its
// own: the one it was born with is its parent's.
io_uring* UsableRing() {
  Ring& r = ring_of_process;
  if (mode != BatchMode::kKernel || r.refused) return nullptr;
  if (r.owner != 0 && r.owner != ProcessId()) {
    io_uring_queue_exit(&r.ring);  // the child's copy of the mapping and descriptor only
    r.owner = 0;
  }
  if (r.owner == 0 && !MakeRing(r)) {
    r.refused = true;
    return nullptr;
  }
  return pthread_equal(r.thread, pthread_self()) ? &r.ring : nullptr;
}

// Gives the kernel what is queued and waits for `count` completions. False
// when it refused: the ring is then given up for good, so nothing queued in
// it is ever run later by surprise.
bool SubmitAndWait(io_uring* ring, unsigned count) {
  for (;;) {
    int result = io_uring_submit_and_wait(ring, count);
    if (result >= 0 && io_uring_cq_ready(ring) >= count) return true;
    if (result >= 0 || result == -EINTR || result == -EAGAIN || result == -EBUSY) continue;
    ring_of_process.refused = true;
    return false;
  }
}

// Takes the `count` completions of a batch: results[user_data] = res.
void TakeResults(io_uring* ring, unsigned count, std::vector<int>* results) {
  for (unsigned i = 0; i < count; ++i) {
    io_uring_cqe* cqe = nullptr;
    if (io_uring_peek_cqe(ring, &cqe) != 0 || cqe == nullptr) break;
    if (cqe->user_data < results->size()) (*results)[cqe->user_data] = cqe->res;
    io_uring_cqe_seen(ring, cqe);
  }
}

// The next entry of the ring (there is always one: batches fit the ring).
io_uring_sqe* Next(io_uring* ring) { return io_uring_get_sqe(ring); }

// Tags an entry already prepared (preparing clears the flags) with its
// place in the batch and its flags.
void Mark(io_uring_sqe* sqe, uint64_t tag, uint8_t flags) {
  io_uring_sqe_set_data64(sqe, tag);
  io_uring_sqe_set_flags(sqe, flags);
}

}  // namespace

void SetBatchMode(BatchMode chosen) { mode = chosen; }

bool BatchesAvailable() { return UsableRing() != nullptr; }

void ReadTogether(std::vector<BatchRead>* reads) {
  for (BatchRead& read : *reads) read.done = false;
  io_uring* ring = UsableRing();
  if (ring == nullptr || reads->empty() || reads->size() > kReadSlots) return;
  static char buffers[kReadSlots][kReadBytes];
  // Per file, one chain: open into a slot, advise the kernel of a plain
  // read (which a pipe refuses: its read could wait for ever), read, close
  // the slot. The close comes whatever the read did (a read that ends short
  // ends a plain chain); nothing comes after a failed open or advice.
  // Asking the file's type instead would cost a trip through the kernel's
  // worker threads.
  enum : unsigned { kOpen, kAdvise, kRead, kClose, kSteps };
  const unsigned files = static_cast<unsigned>(reads->size());
  const unsigned count = files * kSteps;
  for (unsigned i = 0; i < files; ++i) {
    const unsigned tag = i * kSteps;
    io_uring_sqe* sqe = Next(ring);
    io_uring_prep_openat_direct(sqe, AT_FDCWD, (*reads)[i].path.c_str(), O_RDONLY | O_NONBLOCK, 0, i);
    Mark(sqe, tag + kOpen, IOSQE_IO_LINK);
    sqe = Next(ring);
    io_uring_prep_fadvise(sqe, static_cast<int>(i), 0, 0, POSIX_FADV_NORMAL);
    Mark(sqe, tag + kAdvise, IOSQE_FIXED_FILE | IOSQE_IO_LINK);
    sqe = Next(ring);
    io_uring_prep_read(sqe, static_cast<int>(i), buffers[i], kReadBytes, 0);
    Mark(sqe, tag + kRead, IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK);
    sqe = Next(ring);
    io_uring_prep_close_direct(sqe, i);
    Mark(sqe, tag + kClose, 0);
  }
  std::vector<int> results(count, -ECANCELED);
  if (!SubmitAndWait(ring, count)) return;
  TakeResults(ring, count, &results);
  for (unsigned i = 0; i < files; ++i) {
    const int* r = &results[i * kSteps];
    // Whole when the read came back short of the buffer: the file's end.
    const int got = r[kRead];
    if (r[kOpen] < 0 || r[kAdvise] != 0 || got <= 0 || static_cast<size_t>(got) >= kReadBytes) continue;
    BatchRead& read = (*reads)[i];
    read.contents.assign(buffers[i], static_cast<size_t>(got));
    read.done = true;
  }
}

bool WriteFlushedTogether(const std::vector<BatchWrite>& writes) {
  io_uring* ring = UsableRing();
  const unsigned files = static_cast<unsigned>(writes.size());
  if (ring == nullptr || files == 0 || files > kFolderSlot || files * 3 > kRingEntries) return false;
  // First every file, side by side: open into a slot, write, and start its
  // write-back, so the disk has them all on their way before the first flush
  // waits. Nothing comes after a failed open or write.
  enum : unsigned { kOpen, kWrite, kStart, kSteps };
  for (unsigned i = 0; i < files; ++i) {
    const BatchWrite& w = writes[i];
    const unsigned tag = i * kSteps;
    io_uring_sqe* sqe = Next(ring);
    io_uring_prep_openat_direct(sqe, AT_FDCWD, w.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666, i);
    Mark(sqe, tag + kOpen, IOSQE_IO_LINK);
    sqe = Next(ring);
    io_uring_prep_write(sqe, static_cast<int>(i), w.data.data(), static_cast<unsigned>(w.data.size()), 0);
    Mark(sqe, tag + kWrite, IOSQE_FIXED_FILE | IOSQE_IO_LINK);
    sqe = Next(ring);
    io_uring_prep_sync_file_range(sqe, static_cast<int>(i), 0, 0, SYNC_FILE_RANGE_WRITE);
    Mark(sqe, tag + kStart, IOSQE_FIXED_FILE | (i + 1 < files ? IOSQE_IO_LINK : 0));
  }
  std::vector<int> results(files * kSteps, -ECANCELED);
  if (!SubmitAndWait(ring, files * kSteps)) return false;
  TakeResults(ring, files * kSteps, &results);
  bool written = true;
  for (unsigned i = 0; i < files; ++i) {
    const int* r = &results[i * kSteps];
    if (r[kOpen] < 0 || r[kWrite] != static_cast<int>(writes[i].data.size())) written = false;
  }
  // Then file after file: its flush (the first waits for the disk, the rest
  // mostly find their data there already) and its slot closed. Each step
  // comes whatever the one before did; a batch that failed only closes.
  std::vector<int> flushed(files * 2, -ECANCELED);
  for (unsigned i = 0; i < files; ++i) {
    io_uring_sqe* sqe = Next(ring);
    if (written) {
      io_uring_prep_fsync(sqe, static_cast<int>(i), IORING_FSYNC_DATASYNC);
      Mark(sqe, i * 2, IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK);
    } else {
      io_uring_prep_nop(sqe);
      Mark(sqe, i * 2, IOSQE_IO_HARDLINK);
    }
    sqe = Next(ring);
    io_uring_prep_close_direct(sqe, i);
    Mark(sqe, i * 2 + 1, i + 1 < files ? IOSQE_IO_HARDLINK : 0);
  }
  if (!SubmitAndWait(ring, files * 2)) return false;
  TakeResults(ring, files * 2, &flushed);
  if (!written) return false;
  for (unsigned i = 0; i < files; ++i) {
    if (flushed[i * 2] != 0) return false;
  }
  return true;
}

bool ReplaceInOrder(const std::vector<BatchReplace>& files) {
  io_uring* ring = UsableRing();
  // Per file: open into a slot, write, rename, close; one chain for all, so
  // a failure anywhere cancels the rest (a slot left open by it is taken
  // over by the next batch that opens into it).
  enum : unsigned { kOpen, kWrite, kRename, kClose, kSteps };
  const unsigned count = static_cast<unsigned>(files.size()) * kSteps;
  if (ring == nullptr || files.empty() || count > kRingEntries) return false;
  for (unsigned i = 0; i < files.size(); ++i) {
    const BatchReplace& f = files[i];
    const unsigned tag = i * kSteps;
    const uint8_t last = i + 1 < files.size() ? IOSQE_IO_LINK : 0;
    io_uring_sqe* sqe = Next(ring);
    io_uring_prep_openat_direct(sqe, AT_FDCWD, f.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666, 0);
    Mark(sqe, tag + kOpen, IOSQE_IO_LINK);
    sqe = Next(ring);
    io_uring_prep_write(sqe, 0, f.data.data(), static_cast<unsigned>(f.data.size()), 0);
    Mark(sqe, tag + kWrite, IOSQE_FIXED_FILE | IOSQE_IO_LINK);
    sqe = Next(ring);
    io_uring_prep_renameat(sqe, AT_FDCWD, f.path.c_str(), AT_FDCWD, f.target.c_str(), 0);
    Mark(sqe, tag + kRename, IOSQE_IO_LINK);
    sqe = Next(ring);
    io_uring_prep_close_direct(sqe, 0);
    Mark(sqe, tag + kClose, last);
  }
  std::vector<int> results(count, -ECANCELED);
  if (!SubmitAndWait(ring, count)) return false;
  TakeResults(ring, count, &results);
  for (unsigned i = 0; i < files.size(); ++i) {
    const int* r = &results[i * kSteps];
    if (r[kOpen] < 0 || r[kWrite] != static_cast<int>(files[i].data.size()) || r[kRename] != 0 || r[kClose] != 0) {
      return false;
    }
  }
  return true;
}

bool RunFolderSteps(const std::string& dir, const std::vector<FolderStep>& steps, std::vector<int>* errors) {
  errors->assign(steps.size(), 0);
  io_uring* ring = UsableRing();
  const unsigned count = static_cast<unsigned>(steps.size()) + 2;
  if (ring == nullptr || steps.empty() || count > kRingEntries) return false;
  // One chain: the folder opened into a slot, the steps, the slot closed.
  // A folder that does not open cancels it all; after that every step runs
  // whatever the one before did.
  const std::string folder = dir.empty() ? "." : dir;
  io_uring_sqe* sqe = Next(ring);
  io_uring_prep_openat_direct(sqe, AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY, 0, kFolderSlot);
  Mark(sqe, 0, IOSQE_IO_LINK);
  for (unsigned i = 0; i < steps.size(); ++i) {
    const FolderStep& step = steps[i];
    switch (step.kind) {
      case FolderStep::Kind::kRename:
        sqe = Next(ring);
        io_uring_prep_renameat(sqe, AT_FDCWD, step.from.c_str(), AT_FDCWD, step.to.c_str(), 0);
        Mark(sqe, i + 1, IOSQE_IO_HARDLINK);
        break;
      case FolderStep::Kind::kUnlink:
        sqe = Next(ring);
        io_uring_prep_unlinkat(sqe, AT_FDCWD, step.from.c_str(), 0);
        Mark(sqe, i + 1, IOSQE_IO_HARDLINK);
        break;
      case FolderStep::Kind::kSyncFolder:
        sqe = Next(ring);
        io_uring_prep_fsync(sqe, static_cast<int>(kFolderSlot), 0);
        Mark(sqe, i + 1, IOSQE_IO_HARDLINK | IOSQE_FIXED_FILE);
        break;
    }
  }
  sqe = Next(ring);
  io_uring_prep_close_direct(sqe, kFolderSlot);
  Mark(sqe, count - 1, 0);
  std::vector<int> results(count, -ECANCELED);
  if (!SubmitAndWait(ring, count)) return false;
  TakeResults(ring, count, &results);
  if (results[0] < 0) return false;  // the folder did not open: nothing was done
  for (unsigned i = 0; i < steps.size(); ++i) (*errors)[i] = results[i + 1] < 0 ? -results[i + 1] : 0;
  return true;
}

}  // namespace door
