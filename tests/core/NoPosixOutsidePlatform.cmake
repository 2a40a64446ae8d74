# SPDX-License-Identifier: GPL-3.0-or-later
# The operating system is reached through src/core/platform/ alone, so that a second
# platform is one more file there: fail when any other source file of the program
# includes a POSIX-only header or calls a POSIX-only function.
set(headers "unistd|fcntl|dlfcn|signal|pthread|dirent|poll|termios|pwd|grp|spawn|sys/[a-z_]+")
set(calls "fork|vfork|execv[pe]*|waitpid|kill|getpid|getppid|setenv|unsetenv|madvise|mmap|munmap|flock|pread|pwrite|fsync|fdatasync|sync_file_range|renameat2?|isatty|fileno|dup2?|pipe2?|dlopen|dlsym|gethostname|localtime_r|gmtime_r|strerror_r|posix_memalign|close_range|readlink|symlink|realpath")
set(pattern "#include[ \t]*<(${headers})\\.h>|(^|[^A-Za-z0-9_.>:])(::)?(${calls})[ \t]*\\(|M_PI")
set(found "")
file(GLOB_RECURSE files ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
foreach(f ${files})
  if(f MATCHES "/src/core/platform/")
    continue()
  endif()
  file(STRINGS ${f} hits REGEX "${pattern}")
  if(hits)
    list(APPEND found "${f}: ${hits}")
  endif()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "POSIX-only calls outside src/core/platform/:\n${found}")
endif()
