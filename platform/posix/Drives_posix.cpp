// SPDX-FileCopyrightText: 2026 The Zandrel developers
// SPDX-License-Identifier: MIT

#include "platform/Drives.h"

#include "platform/FsPath.h"
#include "platform/posix/MountTable.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zandrel {
namespace posix {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// mountinfo writes a blank, a tab, a newline and a backslash as \ooo.
std::string UnescapeOctal(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // A first digit of at most 3 keeps the value within a byte, \377 being 255; \040 gives
            // 4 * 8 = 32, a blank. Anything that does not fit the pattern is copied as it stands.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                // The loop's own step moves past the backslash, and these three past the digits.
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// udev writes unsafe bytes of a label as \xHH.
std::string UnescapeHex(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = HexDigit(name[i + 2]);
            const int low = HexDigit(name[i + 3]);
            // HexDigit answers -1 for anything but a digit, so a broken escape keeps its
            // backslash. \x20 gives 2 * 16 + 0 = 32.
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line)
{
    // The fields are views into the line, valid only while its text is. Several blanks in a row
    // count as one separator, so no field is empty.
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a text shorter than the prefix, which then simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool IsNetworkType(std::string_view type)
{
    static const std::set<std::string_view> network{
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "afs", "ncpfs", "ceph", "glusterfs", "9p", "davfs",
        "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.glusterfs", "fuse.davfs2", "fuse.smbnetfs"};
    return network.count(type) > 0;
}

// File systems that hold no user's files even when a device backs them.
bool IsPseudoType(std::string_view type)
{
    static const std::set<std::string_view> pseudo{
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2", "securityfs", "debugfs",
        "tracefs", "configfs", "fusectl", "pstore", "bpf", "mqueue", "hugetlbfs", "autofs", "binfmt_misc",
        "efivarfs", "rpc_pipefs", "nsfs", "overlay", "squashfs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal",
        "fuse.lxcfs", "swap"};
    return pseudo.count(type) > 0;
}

bool IsDiskType(const MountEntry& m)
{
    static const std::set<std::string_view> local{"zfs", "btrfs", "ext4", "ext3", "ext2", "xfs"};
    // A ZFS mount names its pool or dataset as the source, not a path under /dev, so such types
    // have to be known by name.
    return !IsPseudoType(m.fsType) && (StartsWith(m.source, "/dev/") || local.count(m.fsType) > 0);
}

// Where a user's own volumes are mounted.
bool IsUserPlace(std::string_view point)
{
    // The slash that ends a prefix makes the match stop at a whole folder name: "/homework" is not
    // under "/home/". "/media" itself does not count, only what is mounted below it.
    return point == "/home" || StartsWith(point, "/home/") || StartsWith(point, "/media/")
        || StartsWith(point, "/run/media/") || point == "/mnt" || StartsWith(point, "/mnt/");
}

bool IsSystemPlace(std::string_view point)
{
    for (const std::string_view system : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib"}) {
        // The character after the prefix must be a slash, so "/dev/shm" matches "/dev" but
        // "/devices" does not. Removable volumes under /run/media/ would match "/run", so the
        // return lets them through.
        if (point == system || (StartsWith(point, system) && point.size() > system.size() && point[system.size()] == '/'))
            return !StartsWith(point, "/run/media/");
    }
    return false;
}

std::map<dev_t, std::string> LabelsByDevice(const std::string& labelFolder)
{
    std::map<dev_t, std::string> labels;
    DIR* folder = ::opendir(labelFolder.c_str());
    if (!folder)
        return labels;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // stat follows the link to the device node itself, whose st_rdev is the number of the
        // device it stands for; that is the key a mount entry can be matched by. When two labels
        // lead to one device, emplace keeps the first one read.
        if (::stat((labelFolder + "/" + name).c_str(), &st) == 0 && (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode)))
            labels.emplace(st.st_rdev, UnescapeHex(name));
    }
    ::closedir(folder);
    return labels;
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // The line is split while its escapes are still in place: undoing \040 first would break a
        // mount point with a blank in two.
        const std::vector<std::string_view> f = Fields(text.substr(start, end - start));
        start = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const auto dash = std::find(f.begin(), f.end(), std::string_view("-"));
        // The optional fields vary in number, so type and source are found from the dash: at least
        // six fields must come before it, and two after it for dash[1] and dash[2] to exist.
        if (f.size() < 5 || dash == f.end() || std::distance(f.begin(), dash) < 6 || std::distance(dash, f.end()) < 3)
            continue;
        MountEntry m;
        const std::string_view device = f[2];
        const std::size_t colon = device.find(':');
        if (colon == std::string_view::npos)
            continue;
        try {
            // stoul throws on text that is no number or is too large; the handler then drops this
            // one line and the rest of the table is still read.
            m.major = static_cast<unsigned>(std::stoul(std::string(device.substr(0, colon))));
            m.minor = static_cast<unsigned>(std::stoul(std::string(device.substr(colon + 1))));
        } catch (const std::exception&) {
            continue;
        }
        // A line "41 25 8:17 / /media/my\040key rw shared:7 - vfat /dev/sdb1 rw" ends up as major
        // 8, minor 17, mount point "/media/my key", type vfat and source /dev/sdb1.
        m.mountPoint = UnescapeOctal(f[4]);
        m.fsType = UnescapeOctal(dash[1]);
        m.source = UnescapeOctal(dash[2]);
        mounts.push_back(std::move(m));
    }
    return mounts;
}

// The map holds pointers into mounts, which must stay unchanged during the call. Being sorted, it
// also gives the order of the result: the root first, then the others by path.
std::vector<DriveInfo> DrivesFromMounts(const std::vector<MountEntry>& mounts, const std::string& labelFolder)
{
    // A later mount on the same point hides the earlier one.
    std::map<std::string, const MountEntry*> byPoint;
    for (const MountEntry& m : mounts)
        byPoint[m.mountPoint] = &m;

    const std::map<dev_t, std::string> labels = LabelsByDevice(labelFolder);
    auto drive = [&](const MountEntry* m, const std::string& point) {
        // The root is not marked as a mount point, so DriveIsThere does not look for it in the
        // mount table.
        DriveInfo info{point, point, point != "/"};
        if (m) {
            // makedev packs the two numbers into the form st_rdev has, so the lookup can succeed.
            // A label "PHOTOS" on /media/key shows as "/media/key [PHOTOS]".
            const auto label = labels.find(makedev(m->major, m->minor));
            if (label != labels.end() && !label->second.empty())
                info.text += " [" + label->second + "]";
        }
        return info;
    };

    // The root always, whatever holds it (a container's overlay too).
    const auto root = byPoint.find("/");
    // With no entry for "/", as when the mount table could not be read, the root is still listed,
    // only without a label.
    std::vector<DriveInfo> drives{drive(root != byPoint.end() ? root->second : nullptr, "/")};
    for (const auto& [point, m] : byPoint) {
        if (point == "/" || point.empty() || point[0] != '/' || IsSystemPlace(point))
            continue;
        const bool network = IsNetworkType(m->fsType);
        // A network share is listed wherever it is mounted outside the system places; a local disk
        // only where users keep their volumes, which leaves out one mounted on /usr, for example.
        if (network || (IsDiskType(*m) && IsUserPlace(point)))
            drives.push_back(drive(m, point));
    }
    return drives;
}

} // namespace posix

std::string WorkingDirectory()
{
    std::error_code error;
    // With the error argument a failure, such as a working directory that has been deleted, gives
    // an empty string instead of an exception.
    return Utf8Of(std::filesystem::current_path(error));
}

namespace {

std::string MountInfo()
{
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream text;
    // Reads to the end of the stream, since files under /proc do not report their real size. If
    // the file cannot be opened the text stays empty, and ParseMountInfo makes no entries of it.
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Read from the kernel's table alone: no mounted file system is asked anything.
std::vector<DriveInfo> ListDrives()
{
    return posix::DrivesFromMounts(posix::ParseMountInfo(MountInfo()), "/dev/disk/by-label");
}

bool DriveIsThere(const DriveInfo& drive)
{
    // The table is read afresh and checked before the folder: a mount point's folder can remain
    // after its volume is unmounted, and opening it would then succeed.
    if (drive.mountPoint) {
        bool mounted = false;
        for (const posix::MountEntry& m : posix::ParseMountInfo(MountInfo()))
            mounted = mounted || m.mountPoint == drive.root;
        if (!mounted)
            return false;
    }
    // Being mounted is not enough: the drive counts as there only if its top folder can be opened
    // for reading.
    DIR* root = ::opendir(drive.root.c_str());
    if (!root)
        return false;
    ::closedir(root);
    return true;
}

} // namespace zandrel
