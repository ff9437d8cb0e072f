#pragma once
// The code a lock shares with its hint board. The board draws it and the lock holds the very same
// array, not a copy: a board carried on a pickup item may leave the room (with its item) before the
// lock's last test, and the code must outlive it.
#include <memory>
#include <vector>

using LockCode = std::shared_ptr<std::vector<int>>;
