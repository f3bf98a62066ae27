#include "storage/saved_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "storage/data_paths.h"
#include "storage/native_path.h"
#include "storage/system_error_text.h"

#ifdef _WIN32
#include <utility>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velbrano {

namespace {

std::string LoadMessage(const std::string& file, int line, const std::string& problem)
{
    if (line == 0)
        return ShownPath(file) + ": " + problem;
    return ShownPath(file) + ": riga " + std::to_string(line) + ": " + problem;
}

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kTrue = "#TRUE#";
constexpr std::string_view kFalse = "#FALSE#";
constexpr int kHistoryLines = 83;
constexpr int kModelLines = 30;

void PutText(std::string& out, const std::string& text)
{
    out += '"';
    out += text;
    out += '"';
    out += kCrLf;
}

// Splits off the first `count` lines. A line ends at LF, with or without a CR before it, so a
// file that passed through an editor that drops the CRs still loads; the last needed line may
// also end at the end of the file. Whatever follows the needed lines is never looked at.
class LineReader {
public:
    LineReader(std::string_view content, const std::string& file) : m_rest(content), m_file(file) {}

    std::string_view next(int lineNo, const char* expected)
    {
        if (m_rest.empty())
            throw LoadError(m_file, lineNo, std::string("atteso ") + expected + ", ma " + Length(lineNo - 1));
        std::string_view line;
        const auto lf = m_rest.find('\n');
        if (lf == std::string_view::npos) {
            line = m_rest;
            m_rest = {};
        } else {
            line = m_rest.substr(0, lf);
            m_rest.remove_prefix(lf + 1);
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

private:
    static std::string Length(int lines)
    {
        if (lines == 0)
            return "il file è vuoto";
        return "il file finisce con la riga " + std::to_string(lines);
    }

    std::string_view m_rest;
    const std::string& m_file;
};

// Shows a damaged value in a message without letting control bytes or a huge line through.
std::string Shown(std::string_view line)
{
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < line.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (line.size() > kMax)
        out += "...";
    return out + "\"";
}

// A text value: printable ASCII between double quotes, with no quote inside, so that saving it
// again gives back the same line.
std::string ReadText(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string_view line = reader.next(lineNo, "un testo tra virgolette");
    if (line.size() < 2 || line.front() != '"' || line.back() != '"')
        throw LoadError(file, lineNo,
                        "atteso un testo tra virgolette, trovato " + Shown(line));
    const std::string_view text = line.substr(1, line.size() - 2);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"')
            throw LoadError(file, lineNo,
                            "atteso un testo di caratteri ASCII stampabili senza virgolette "
                            "all'interno, trovato " + Shown(line));
    }
    return std::string(text);
}

bool ReadFlag(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string_view line = reader.next(lineNo, "#TRUE# o #FALSE#");
    if (line == kTrue)
        return true;
    if (line == kFalse)
        return false;
    throw LoadError(file, lineNo, "atteso #TRUE# o #FALSE#, trovato " + Shown(line));
}

// Digits only, so from_chars never sees a sign or a space it would otherwise accept or stop at.
bool AllDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::int32_t ReadColour(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string_view line = reader.next(lineNo, "un colore (un numero intero)");
    const std::string_view digits = !line.empty() && line.front() == '-' ? line.substr(1) : line;
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (!AllDigits(digits) || ec != std::errc() || ptr != line.data() + line.size())
        throw LoadError(file, lineNo,
                        "atteso un colore, un numero intero a 32 bit (per esempio 49152), trovato " +
                            Shown(line));
    return value;
}

// The match counters are counted on later, so they must be whole numbers of a sane size: the
// largest the game writes, where its counters stop.
static_assert(kMaxMatchCounter == std::numeric_limits<std::int32_t>::max());
std::string ReadMatchCounter(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string text = ReadText(reader, lineNo, file);
    std::int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!AllDigits(text) || ec != std::errc() || ptr != text.data() + text.size())
        throw LoadError(file, lineNo,
                        "atteso un contatore di partite, un numero intero da 0 a 2147483647 tra "
                        "virgolette, trovato " + Shown(text));
    return text;
}

struct ModelCounter {
    std::string text;
    std::uint64_t value; // capped just above the 32-bit range, enough to tell it was exceeded
};

ModelCounter ReadModelCounter(LineReader& reader, int lineNo, const std::string& file)
{
    const std::string text = ReadText(reader, lineNo, file);
    if (!text.empty() && text.front() == '-' && AllDigits(std::string_view(text).substr(1)))
        throw LoadError(file, lineNo,
                        "atteso un contatore da 0 in su, trovato il numero negativo " +
                            Shown(text));
    if (!AllDigits(text))
        throw LoadError(file, lineNo,
                        "atteso un contatore, un numero intero tra virgolette, trovato " +
                            Shown(text));
    constexpr std::uint64_t kCap = std::uint64_t{1} << 32;
    std::uint64_t value = 0;
    for (const char c : text)
        value = std::min(kCap, value * 10 + static_cast<std::uint64_t>(c - '0'));
    return {text, value};
}

// The model draws a number from 1 to the sum of a group, adding the counters as 32-bit numbers.
void CheckGroupSum(const ModelCounter* group, int firstLine, const std::string& file)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::uint64_t sum = group[0].value + group[1].value + group[2].value;
    if (sum < 1 || sum > kMax) {
        const std::string shown = sum > kMax ? "di più" : std::to_string(sum);
        throw LoadError(file, firstLine,
                        "attesi sulle righe da " + std::to_string(firstLine) + " a " +
                            std::to_string(firstLine + 2) +
                            " contatori che sommati diano da 1 a 2147483647, ma la somma è " + shown);
    }
}

std::string ReadWholeFile(const std::string& path)
{
#ifdef _WIN32
    std::FILE* f = ::_wfopen(PathFromUtf8(path).c_str(), L"rb");
#else
    std::FILE* f = std::fopen(path.c_str(), "rb");
#endif
    if (!f)
        throw LoadError(path, 0, "non si può aprire: " + SystemErrorText(errno));
    std::string content;
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        content.append(buffer, got);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed)
        throw LoadError(path, 0, "non si può leggere: " + SystemErrorText(err));
    return content;
}

#ifndef _WIN32

[[noreturn]] void ThrowSaveError(const std::string& path, const std::string& what, int err)
{
    throw SaveError(path, what + ": " + SystemErrorText(err));
}

// Removes the temporary file unless the save got as far as renaming it.
class TempFile {
public:
    explicit TempFile(std::string path) : m_path(std::move(path)) {}
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }
    int& fd() { return m_fd; }
    void release() { m_path.clear(); }

private:
    std::string m_path;
    int m_fd = -1;
};

#endif

} // namespace

LoadError::LoadError(std::string file_, int line_, const std::string& problem)
    : std::runtime_error(LoadMessage(file_, line_, problem)), file(std::move(file_)), line(line_)
{
}

SaveError::SaveError(std::string file_, const std::string& reason)
    : std::runtime_error(ShownPath(file_) + ": non si può salvare: " + reason), file(std::move(file_))
{
}

std::string FormatMatchHistory(const MatchHistory& history)
{
    std::string out;
    PutText(out, history.lblPartita);
    for (const HistoryEntry& e : history.entries) {
        out += e.visible ? kTrue : kFalse;
        out += kCrLf;
        PutText(out, e.lblPosizione);
        out += std::to_string(e.colour);
        out += kCrLf;
        PutText(out, e.lblGiocate);
    }
    PutText(out, history.lblPartiteVintePc);
    PutText(out, history.lblPartiteVinteH);
    return out;
}

std::string FormatOpponentModel(const OpponentModel& model)
{
    std::string out;
    for (const ModelCell& c : model.lblIniziali)
        PutText(out, c.text);
    for (const ModelCell& c : model.lblStato)
        PutText(out, c.text);
    return out;
}

void ParseMatchHistory(std::string_view content, const std::string& file, MatchHistory& into)
{
    // Read into a copy, so a damaged file leaves the record as it was; marker tops are kept.
    MatchHistory parsed = into;
    LineReader reader(content, file);
    int lineNo = 1;
    parsed.lblPartita = ReadMatchCounter(reader, lineNo++, file);
    for (HistoryEntry& e : parsed.entries) {
        e.visible = ReadFlag(reader, lineNo++, file);
        e.lblPosizione = ReadText(reader, lineNo++, file);
        e.colour = ReadColour(reader, lineNo++, file);
        e.lblGiocate = ReadText(reader, lineNo++, file);
    }
    parsed.lblPartiteVintePc = ReadMatchCounter(reader, lineNo++, file);
    parsed.lblPartiteVinteH = ReadMatchCounter(reader, lineNo++, file);
    static_assert(kHistoryLines == 83);
    into = std::move(parsed);
}

void ParseOpponentModel(std::string_view content, const std::string& file, OpponentModel& into)
{
    LineReader reader(content, file);
    ModelCounter counters[kModelLines];
    for (int i = 0; i < kModelLines; ++i)
        counters[i] = ReadModelCounter(reader, i + 1, file);
    // lblIniziali(1..3) on lines 1-3, then the nine groups of lblStato on lines 4-30.
    for (int first = 0; first < kModelLines; first += 3)
        CheckGroupSum(&counters[first], first + 1, file);

    for (int k = 1; k <= 3; ++k)
        into.lblIniziali(k).text = std::move(counters[k - 1].text);
    for (int k = 1; k <= 27; ++k)
        into.lblStato(k).text = std::move(counters[k + 2].text);
}

void LoadMatchHistory(const std::string& lblDir, MatchHistory& into)
{
    const std::string path = UnderBase(lblDir, kHistoryFile);
    ParseMatchHistory(ReadWholeFile(path), path, into);
}

void LoadOpponentModel(const std::string& lblDir, OpponentModel& into)
{
    const std::string path = UnderBase(lblDir, kModelFile);
    ParseOpponentModel(ReadWholeFile(path), path, into);
}

void SaveMatchHistory(const std::string& lblDir, const MatchHistory& history)
{
    WriteFileAtomically(UnderBase(lblDir, kHistoryFile), FormatMatchHistory(history));
}

void SaveOpponentModel(const std::string& lblDir, const OpponentModel& model)
{
    WriteFileAtomically(UnderBase(lblDir, kModelFile), FormatOpponentModel(model));
}

#ifndef _WIN32

namespace {

void WriteThroughTemporaryFile(const std::string& path, std::string_view bytes,
                               const std::function<void()>& beforeRename, bool flush)
{
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    if (folder.empty())
        folder = ".";
    const std::string stem = (std::filesystem::path(folder) / ("." + target.filename().string()))
                                 .string() + "." + std::to_string(::getpid()) + ".";

    // A name of our own: O_EXCL refuses one left behind by a crash or taken by another save.
    std::optional<TempFile> temp;
    static unsigned serial = 0;
    for (int attempt = 0;; ++attempt) {
        std::string name = stem + std::to_string(serial++) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.emplace(std::move(name));
            temp->fd() = fd;
            break;
        }
        if (errno != EEXIST || attempt >= 100)
            ThrowSaveError(path, "non si può creare un file temporaneo in " + ShownPath(folder), errno);
    }

    // Keep the permissions the player gave the old file.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(temp->fd(), old.st_mode & 07777);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp->fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowSaveError(path, "non si può scrivere il file temporaneo", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (flush && ::fsync(temp->fd()) != 0)
        ThrowSaveError(path, "il file temporaneo non si può scrivere sul disco", errno);
    const int fd = temp->fd();
    temp->fd() = -1;
    if (::close(fd) != 0)
        ThrowSaveError(path, "non si può chiudere il file temporaneo", errno);

    if (beforeRename)
        beforeRename(); // an exception here leaves the old file; TempFile removes the new one

    if (::rename(temp->path().c_str(), path.c_str()) != 0)
        ThrowSaveError(path, "non si può sostituire il file", errno);
    temp->release();
    if (!flush)
        return;

    // Make the rename itself durable. Some file systems cannot sync a folder (EINVAL): the
    // file is already whole on disk there, so that is not a failure.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        ThrowSaveError(path, "scritto, ma la sua cartella non si può aprire per fissarla sul disco", errno);
    const int synced = ::fsync(dir);
    const int err = errno;
    ::close(dir);
    if (synced != 0 && err != EINVAL)
        ThrowSaveError(path, "scritto, ma la sua cartella non si può fissare sul disco", err);
}

} // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void()>& beforeRename)
{
    WriteThroughTemporaryFile(path, bytes, beforeRename, true);
}

void WriteFileUnflushed(const std::string& path, std::string_view bytes)
{
    WriteThroughTemporaryFile(path, bytes, {}, false);
}

void FlushFileSystem(const std::string& folder)
{
#ifdef __linux__
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowSaveError(folder, "non si può aprire per fissarla sul disco", errno);
    const int synced = ::syncfs(fd);
    const int err = errno;
    ::close(fd);
    if (synced != 0)
        ThrowSaveError(folder, "non si può fissare sul disco", err);
#else
    (void)folder;
    ::sync();
#endif
}

#else

namespace {

std::string Utf8FromWide(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

// The system's own words for an error, in the system's language, without the final full stop.
std::string SystemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", n);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    if (message.empty())
        return "errore di sistema " + std::to_string(code);
    return Utf8FromWide(message);
}

// `what` is a view, so naming the step allocates nothing before GetLastError is read.
[[noreturn]] void ThrowSystemError(const std::string& path, std::string_view what, DWORD code)
{
    throw SaveError(path, std::string(what) + ": " + SystemMessage(code));
}

// Removes the temporary file unless the save got as far as moving it over the old one.
class TempFile {
public:
    TempFile() = default;
    ~TempFile()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        if (!m_path.empty())
            ::DeleteFileW(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    void take(std::wstring path, HANDLE handle)
    {
        m_path = std::move(path);
        m_handle = handle;
    }
    const std::wstring& path() const { return m_path; }
    HANDLE handle() const { return m_handle; }
    bool close()
    {
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        return ::CloseHandle(handle) != 0;
    }
    void release() { m_path.clear(); }

private:
    std::wstring m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace

// Every path goes through the wide API, so a folder named in any script is reached. The new
// bytes are flushed with FlushFileBuffers and then moved over the old file in one step; until
// that step the old file is untouched.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void()>& beforeRename)
{
    namespace fs = std::filesystem;
    const fs::path target = PathFromUtf8(path);
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = L".";
    const std::wstring stem = (folder / (L"." + target.filename().wstring())).wstring() + L"." +
                              std::to_wstring(::GetCurrentProcessId()) + L".";

    // A name of our own: CREATE_NEW refuses one left behind by a crash or taken by another save.
    TempFile temp;
    static unsigned serial = 0;
    for (int attempt = 0;; ++attempt) {
        std::wstring name = stem + std::to_wstring(serial++) + L".tmp";
        const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temp.take(std::move(name), handle);
            break;
        }
        const DWORD err = ::GetLastError();
        if ((err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) || attempt >= 100)
            ThrowSystemError(path, "non si può creare un file temporaneo in " + Utf8FromPath(folder), err);
    }

    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(temp.handle(), bytes.data() + done, chunk, &written, nullptr))
            ThrowSystemError(path, "non si può scrivere il file temporaneo", ::GetLastError());
        done += written;
    }
    if (!::FlushFileBuffers(temp.handle()))
        ThrowSystemError(path, "non si può scrivere su disco il file temporaneo", ::GetLastError());
    if (!temp.close())
        ThrowSystemError(path, "non si può chiudere il file temporaneo", ::GetLastError());

    if (beforeRename)
        beforeRename(); // an exception here leaves the old file; TempFile removes the new one

    // WRITE_THROUGH: returns only once the move is on disk.
    if (!::MoveFileExW(temp.path().c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ThrowSystemError(path, "non si può sostituire il file", ::GetLastError());
    temp.release();
}

// A volume can only be flushed as a whole with administrator rights, so on Windows every file
// is flushed as it is written and there is nothing left to flush afterwards.
void WriteFileUnflushed(const std::string& path, std::string_view bytes)
{
    WriteFileAtomically(path, bytes);
}

void FlushFileSystem(const std::string&) {}

#endif

} // namespace velbrano
