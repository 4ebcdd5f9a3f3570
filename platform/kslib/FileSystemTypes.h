#pragma once
// Agent types of the utility library.

// Whether an agent type id is a Unix file-system agent: Linux, Solaris,
// AIX, HP-UX, Tru64, FreeBSD or macOS, in any of their widths.
bool isUnixFileSystemAppType(int appType);
