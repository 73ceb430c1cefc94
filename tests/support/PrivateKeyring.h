#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/TempDir.h"

namespace support {

// A Secret Service of its own for a test process: a session bus (dbus-daemon) and the keyring
// daemon on it, with their home, data and runtime directories in a temporary directory, so no
// keyring of the machine's user is touched. The keyring's login collection is created and unlocked
// with a password given on its standard input, so nothing ever prompts. The process's
// DBUS_SESSION_BUS_ADDRESS names the bus while the object lives. Both daemons stop when the object
// goes.
class PrivateKeyring {
 public:
  PrivateKeyring();
  ~PrivateKeyring();
  PrivateKeyring(const PrivateKeyring&) = delete;
  PrivateKeyring& operator=(const PrivateKeyring&) = delete;

  // Whether the bus and the keyring daemon started; `error` says why not.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const std::string& address() const { return address_; }

 private:
  TempDir home_{"bombclear-keyring"};
  pid_t bus_ = -1;
  pid_t keyring_ = -1;
  bool ok_ = false;
  std::string error_;
  std::string address_;
};

}  // namespace support
