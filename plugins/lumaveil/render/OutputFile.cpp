/*
 * Writes a file beside its destination and puts it in place only at the end. create() checks the
 * target, resolves links and opens the temporary file; write() collects bytes in a buffer that
 * flushBuffer() empties to the descriptor. commit() flushes, syncs, closes and renames, in that
 * order. The first error sticks and blocks later writes, and both a failed commit and the
 * destructor end in discard(). The list of pending paths is shared with the signal thread and
 * guarded by one lock.
 */
#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr size_t bufferSize = 1 << 16;

juce::String describeErrno (int error) { return juce::String::fromUTF8 (std::strerror (error)); }

juce::String kindOfFile (mode_t mode)
{
    if (S_ISDIR (mode))
        return "a folder";
    if (S_ISCHR (mode) || S_ISBLK (mode))
        return "a device";
    if (S_ISFIFO (mode))
        return "a FIFO";
    if (S_ISSOCK (mode))
        return "a socket";
    return "not a regular file";
}

std::optional<juce::String> realPath (const juce::String& path)
{
    char resolved[PATH_MAX];
    if (::realpath (path.toRawUTF8(), resolved) == nullptr)
        return std::nullopt;
    return juce::String::fromUTF8 (resolved);
}

mode_t modeForNewFiles()
{
    // The mask can be read only by setting it, so it is set to 0 and put straight back. A mask of
    // 022 gives 0644.
    const auto mask = ::umask (0);
    ::umask (mask);
    return 0666 & ~mask;
}

// Temporary files to remove when a signal ends the process. The signals are taken by a thread of their own (every
// other thread blocks them), which removes what is listed here under the lock and then ends the process as the
// signal would have; a file is listed in the same locked step that creates it, so none can slip through.
std::mutex pendingLock;
std::set<std::string> pendingPaths;

void forgetPending (const juce::String& path)
{
    const std::lock_guard lock (pendingLock);
    pendingPaths.erase (path.toStdString());
}

} // namespace

std::unique_ptr<OutputFile> OutputFile::create (const juce::File& target, juce::String& error)
{
    const auto path = target.getFullPathName();
    juce::String destinationPath;
    // mkostemp creates files as 0600, so the final mode has to be worked out and set explicitly.
    mode_t mode = modeForNewFiles();
    std::optional<std::pair<uid_t, gid_t>> owner;

    struct stat info;
    // lstat looks at the name itself, so a dangling link counts as existing and is reported below
    // instead of being taken for a new file.
    if (::lstat (path.toRawUTF8(), &info) == 0)
    {
        // Overwrites info with the data of the file behind a link; the type, mode and owner below
        // are those of the file to be replaced.
        if (::stat (path.toRawUTF8(), &info) != 0)
        {
            error = path + " is a link to " + (errno == ENOENT ? "nothing" : describeErrno (errno));
            return nullptr;
        }
        if (! S_ISREG (info.st_mode))
        {
            error = path + " is " + kindOfFile (info.st_mode) + ", not a file to replace";
            return nullptr;
        }
        // A rename needs write permission on the folder only, so without this check a read-only
        // file would be replaced.
        if (::access (path.toRawUTF8(), W_OK) != 0)
        {
            error = "cannot replace " + path + ": " + describeErrno (errno);
            return nullptr;
        }
        const auto resolved = realPath (path);
        if (! resolved)
        {
            error = "cannot replace " + path + ": " + describeErrno (errno);
            return nullptr;
        }
        destinationPath = *resolved;
        mode = info.st_mode & 07777;
        owner = std::pair (info.st_uid, info.st_gid);
    }
    else if (errno == ENOENT)
    {
        const auto folder = target.getParentDirectory().getFullPathName();
        // The file does not exist yet and cannot be resolved itself, so its folder is resolved and
        // the name added back.
        const auto resolvedFolder = realPath (folder);
        if (! resolvedFolder || ! juce::File (*resolvedFolder).isDirectory())
        {
            error = "cannot write " + path + ": there is no folder " + folder;
            return nullptr;
        }
        destinationPath = juce::File (*resolvedFolder).getChildFile (target.getFileName()).getFullPathName();
    }
    else
    {
        error = "cannot write " + path + ": " + describeErrno (errno);
        return nullptr;
    }

    const juce::File destination (destinationPath);
    // The temporary file shares the destination's folder because rename cannot cross file systems.
    // mkostemp replaces the six X characters in place, so the string then holds the real name.
    auto temporary = destination.getParentDirectory().getChildFile ("." + destination.getFileName() + ".XXXXXX")
                         .getFullPathName()
                         .toStdString();
    std::unique_lock listing (pendingLock);
    const int fd = ::mkostemp (temporary.data(), O_CLOEXEC);
    if (fd >= 0)
        pendingPaths.insert (temporary);
    listing.unlock();
    if (fd < 0)
    {
        error = "cannot create a file in " + destination.getParentDirectory().getFullPathName() + ": "
                + describeErrno (errno);
        return nullptr;
    }
    // Keep the replaced file's owner where allowed, and its permissions (set-id bits only with its owner).
    if (owner && ::fchown (fd, owner->first, owner->second) != 0)
        mode &= ~(mode_t) (S_ISUID | S_ISGID);
    ::fchmod (fd, mode);

    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<OutputFile> (new OutputFile (fd, destination, juce::String::fromUTF8 (temporary.c_str()), path));
}

OutputFile::OutputFile (int descriptor, juce::File destinationFile, juce::String temporary, juce::String name)
    : fd (descriptor), destination (std::move (destinationFile)), temporaryPath (std::move (temporary)),
      displayName (std::move (name)), buffer (bufferSize)
{
}

OutputFile::~OutputFile() { discard(); }

// Can be called repeatedly: the descriptor and path are reset, so the destructor finds nothing to
// do after a commit or an earlier discard.
void OutputFile::discard()
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
    if (temporaryPath.isNotEmpty())
    {
        ::unlink (temporaryPath.toRawUTF8());
        // Taken off the list only after the unlink, so a signal in between still finds the path.
        forgetPending (temporaryPath);
    }
    temporaryPath.clear();
}

bool OutputFile::fail (const juce::String& what)
{
    // Keeps the first cause, since later failures tend to follow from it. The result is false in
    // every case, so callers can return the call directly.
    if (writeError.isEmpty())
        writeError = "cannot write " + displayName + ": " + what;
    return false;
}

bool OutputFile::flushBuffer()
{
    if (writeError.isNotEmpty() || fd < 0)
        return fail ("the file is closed");

    for (size_t done = 0; done < buffered;)
    {
        // The system may accept fewer bytes than offered: if 40000 of 65536 go out, the next round
        // sends the remaining 25536 from offset 40000. An interrupted call is repeated.
        const auto result = ::write (fd, buffer.get() + done, buffered - done);
        if (result < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as a failure, because retrying it could loop forever.
        if (result <= 0)
            return fail (result < 0 ? describeErrno (errno) : "nothing could be written");
        done += (size_t) result;
    }
    buffered = 0;
    return true;
}

bool OutputFile::write (const void* data, size_t numBytes)
{
    if (writeError.isNotEmpty())
        return false;

    auto* source = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        // A full buffer is flushed only when more data arrives. Writing 100000 bytes into an empty
        // buffer copies 65536, flushes, and leaves 34464 waiting.
        if (buffered == bufferSize && ! flushBuffer())
            return false;
        const auto chunk = std::min (numBytes, bufferSize - buffered);
        std::memcpy (buffer.get() + buffered, source, chunk);
        buffered += chunk;
        source += chunk;
        numBytes -= chunk;
        // Counts accepted bytes, including those still in the buffer.
        position += (juce::int64) chunk;
    }
    return true;
}

// The interface has no result to return; a failure stays in writeError and makes commit() fail.
void OutputFile::flush() { flushBuffer(); }

bool OutputFile::setPosition (juce::int64 newPosition)
{
    // Buffered bytes belong at the old offset, so they must go out before the descriptor moves.
    if (! flushBuffer())
        return false;
    if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
        return fail (describeErrno (errno));
    position = newPosition;
    return true;
}

bool OutputFile::commit (juce::String& error)
{
    // The caller builds the text from errno before discard() makes system calls that could change
    // it.
    auto failed = [&] (const juce::String& what)
    {
        fail (what);
        error = writeError;
        discard();
        return false;
    };

    if (! flushBuffer())
    {
        error = writeError;
        discard();
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync (fd) != 0)
        return failed (describeErrno (errno));
    const int closed = ::close (fd);
    // Cleared before the result is checked, so that discard() does not close the same number
    // twice.
    fd = -1;
    if (closed != 0)
        return failed (describeErrno (errno));

    // The target was checked before rendering; refuse to replace whatever may have taken its place since.
    struct stat info;
    // The destination was fully resolved earlier, so lstat also turns down a link that has
    // appeared there. A missing destination is fine and goes on to the rename.
    if (::lstat (destination.getFullPathName().toRawUTF8(), &info) == 0 && ! S_ISREG (info.st_mode))
        return failed (destination.getFullPathName() + " has become " + kindOfFile (info.st_mode));

    if (::rename (temporaryPath.toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
        return failed (describeErrno (errno));
    forgetPending (temporaryPath);
    // From here the destructor has no file to remove.
    temporaryPath.clear();

    // Make the rename itself durable.
    const int folder = ::open (destination.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so trouble with syncing the folder does not make the
    // commit fail.
    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }
    return true;
}

void OutputFile::removeTemporariesOnInterrupt()
{
    sigset_t signals;
    sigemptyset (&signals);
    for (int signalNumber : { SIGINT, SIGTERM, SIGHUP })
        sigaddset (&signals, signalNumber);
    // Blocked here, before any other thread starts, so every later thread inherits the block.
    ::pthread_sigmask (SIG_BLOCK, &signals, nullptr);

    // The thread is detached and outlives this function, hence the copy of the signal set.
    std::thread ([signals]
    {
        int signalNumber = 0;
        if (::sigwait (&signals, &signalNumber) != 0)
            return;
        {
            const std::lock_guard lock (pendingLock);
            for (const auto& path : pendingPaths)
                ::unlink (path.c_str());
        }
        ::signal (signalNumber, SIG_DFL);
        ::pthread_sigmask (SIG_UNBLOCK, &signals, nullptr);
        ::raise (signalNumber);
    }).detach();
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    // stat follows links, and device plus inode identify a file whatever its path. If either path
    // cannot be examined, the answer is false.
    struct stat first, second;
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
