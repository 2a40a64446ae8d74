# SPDX-License-Identifier: GPL-3.0-or-later
# The operating system is reached through src/core/platform/ alone, so that a second
# platform is one more file there: fail when any other source file of the program
# includes a POSIX-only header or calls a POSIX-only function.
set(headers "unistd|fcntl|dlfcn|signal|pthread|dirent|poll|termios|pwd|grp|spawn|sys/[a-z_]+")
set(calls "fork|vfork|execv[pe]*|waitpid|kill|getpid|getppid|setenv|unsetenv|madvise|mmap|munmap|flock|pread|pwrite|fsync|fdatasync|sync_file_range|renameat2?|isatty|fileno|dup2?|pipe2?|dlopen|dlsym|gethostname|localtime_r|gmtime_r|strerror_r|posix_memalign|close_range|readlink|symlink|realpath")
set(pattern "#include[ \t]*<(${headers})\\.h>|(^|[^A-Za-z0-9_.>:])(::)?(${calls})[ \t]*\\(|M_PI")
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)
sources_outside_platform(files ${ROOT})
source_lines_matching(found "${pattern}" ${files})
fail_on_lines("POSIX-only calls outside src/core/platform/" "${found}")
