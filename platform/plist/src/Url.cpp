#include "Object.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A relative path is joined to the current directory, then trailing slashes are trimmed except for
// the root: "docs/" in /home/u becomes "/home/u/docs", and "///" becomes "/". Empty input, or a
// failed getcwd, gives an empty result that makeURL refuses. Dot components are left as they are.
std::string absolute(std::string path) {
    if (path.empty()) {
        return path;
    }
    if (path[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) {
            return {};
        }
        path = std::string(cwd) + "/" + path;
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Letters, digits and the listed punctuation, '/' included, are kept. Every other byte becomes %XX
// in upper case, so a space becomes "%20" and "é" becomes "%C3%A9".
std::string percentEncoded(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::strchr("/-._~!$&'()*+,;=:@", c) != nullptr) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

CFURLRef makeURL(std::string path, bool isDirectory) {
    path = absolute(std::move(path));
    // Empty means the path was empty or the current directory could not be read.
    if (path.empty() || cf::utf16Length(path) < 0) {
        return nullptr;
    }
    return new __CFURL(std::move(path), isDirectory);
}

const __CFURL* url(CFTypeRef ref) {
    return cf::as<__CFURL>(ref, typeURL);
}

} // namespace

__CFURL::__CFURL(std::string p, bool directory)
    : __CFObject(typeURL), path(std::move(p)), isDirectory(directory),
      string(cf::makeString("file://" + percentEncoded(path) +
                            (directory && path != "/" ? "/" : ""))) {}

__CFURL::~__CFURL() {
    CFRelease(string);
}

CFTypeID CFURLGetTypeID(void) {
    return typeURL;
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle style,
                                       Boolean isDirectory) {
    auto* s = cf::string(filePath);
    if (s == nullptr || style != kCFURLPOSIXPathStyle) {
        return nullptr;
    }
    return makeURL(s->utf8, isDirectory);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer,
                                                 CFIndex bufLen, Boolean isDirectory) {
    if (buffer == nullptr || bufLen <= 0) {
        return nullptr;
    }
    return makeURL(
        std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(bufLen)),
        isDirectory);
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef base,
                                               CFStringRef pathComponent, Boolean isDirectory) {
    auto* u = url(base);
    auto* s = cf::string(pathComponent);
    if (u == nullptr || s == nullptr) {
        return nullptr;
    }
    // Under the root the component follows a single slash, not "//".
    return makeURL(u->path == "/" ? "/" + s->utf8 : u->path + "/" + s->utf8, isDirectory);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef anURL, Boolean, UInt8* buffer,
                                         CFIndex maxBufLen) {
    auto* u = url(anURL);
    // The buffer needs room for the terminating NUL as well.
    if (u == nullptr || buffer == nullptr || static_cast<CFIndex>(u->path.size()) >= maxBufLen) {
        return false;
    }
    std::memcpy(buffer, u->path.c_str(), u->path.size() + 1);
    return true;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle style) {
    auto* u = url(anURL);
    return u != nullptr && style == kCFURLPOSIXPathStyle ? cf::makeString(u->path) : nullptr;
}

CFStringRef CFURLGetString(CFURLRef anURL) {
    auto* u = url(anURL);
    // This returns the URL's own string without a new count, so the caller does not release it.
    return u ? u->string : nullptr;
}

Boolean CFURLHasDirectoryPath(CFURLRef anURL) {
    auto* u = url(anURL);
    return u != nullptr && u->isDirectory;
}

Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef alloc, CFURLRef anURL,
                                                 CFDataRef* resourceData, CFTypeRef* properties,
                                                 CFTypeRef desiredProperties, SInt32* errorCode) {
    auto fail = [&](int code) {
        if (errorCode != nullptr) {
            *errorCode = code;
        }
        return Boolean{false};
    };
    auto* u = url(anURL);
    // Resource properties are not supported; asking for any of them fails with EINVAL.
    if (u == nullptr || properties != nullptr || desiredProperties != nullptr) {
        return fail(EINVAL);
    }
    // Non-blocking, so that a named pipe in a file's place is refused rather than waited on.
    const int fd = open(u->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return fail(errno);
    }
    struct stat s {};
    // Only regular files are read; a directory reports EISDIR and anything else reports EINVAL.
    if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        const int code = S_ISDIR(s.st_mode) ? EISDIR : EINVAL;
        close(fd);
        return fail(code);
    }
    // The size is checked here from fstat, then again while reading.
    if (s.st_size > kCFURLLargestResource) {
        close(fd);
        return fail(EFBIG);
    }
    CFMutableDataRef data = CFDataCreateMutable(alloc, 0);
    UInt8 chunk[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        // An interrupted read is retried; zero means end of file.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        // A file that grows while it is read is held to the same size.
        if (CFDataGetLength(data) + n > kCFURLLargestResource) {
            error = EFBIG;
            break;
        }
        CFDataAppendBytes(data, chunk, static_cast<CFIndex>(n));
    }
    close(fd);
    if (error != 0) {
        CFRelease(data);
        return fail(error);
    }
    // The caller owns the data when it asked for it; otherwise the data is released here.
    if (resourceData != nullptr) {
        *resourceData = data;
    } else {
        CFRelease(data);
    }
    if (errorCode != nullptr) {
        *errorCode = 0;
    }
    return true;
}

Boolean CFURLWriteDataAndPropertiesToResource(CFURLRef anURL, CFDataRef dataToWrite,
                                              CFTypeRef propertiesToWrite, SInt32* errorCode) {
    auto fail = [&](int code) {
        if (errorCode != nullptr) {
            *errorCode = code;
        }
        return Boolean{false};
    };
    auto* u = url(anURL);
    if (u == nullptr || dataToWrite == nullptr || propertiesToWrite != nullptr) {
        return fail(EINVAL);
    }
    // The temporary file sits in the target's directory, so rename stays on one filesystem and
    // replaces the target in a single step. On any failure the temporary file is unlinked and the
    // target is left untouched.
    std::string temporary = u->path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return fail(errno);
    }
    const UInt8* bytes = CFDataGetBytePtr(dataToWrite);
    std::size_t left = static_cast<std::size_t>(CFDataGetLength(dataToWrite));
    int error = 0;
    // Partial writes continue from where they stopped, and EINTR is retried.
    while (left > 0 && error == 0) {
        const ssize_t n = write(fd, bytes, left);
        if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n > 0) {
            bytes += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // mkstemp makes the file private; a saved document gets the usual permissions.
    if (error == 0 && fchmod(fd, 0644) != 0) {
        error = errno;
    }
    // A failing close is an error too, since it can report a write that did not complete.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), u->path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return fail(error);
    }
    if (errorCode != nullptr) {
        *errorCode = 0;
    }
    return true;
}
