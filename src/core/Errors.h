// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of failure a command can end with. Each message names the
// file (where there is one) and what is wrong with it, so the front ends can
// show it as it stands.
#include <stdexcept>
#include <string>

namespace pelora {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that is missing, short, unreadable or unwritable.
class IoError : public Error {
 public:
  using Error::Error;
};

// A text that should be a number (or a name that should hold tile numbers) is not.
class ConvertError : public Error {
 public:
  using Error::Error;
};

// An index or a count outside what its array or member can hold.
class RangeError : public Error {
 public:
  using Error::Error;
};

// A command refused before it changed anything: nothing was chosen for it, or a step it
// needs has not been done yet ("Check those reference spectra you want to analyse for").
class RefusedError : public Error {
 public:
  using Error::Error;
};

// "'name': what" — the one shape of a message about a file.
std::string FileMessage(const std::string& path, const std::string& what);

}  // namespace pelora
