#pragma once
// Where each page command takes the left-hand page. The arithmetic is done
// wide: a result outside the 32-bit range leaves the page where it is.

#include <cstdint>

int32_t PageAfterForward(int32_t Current, int32_t Last);
int32_t PageAfterBack(int32_t Current);
int32_t PageAfterFirst();
int32_t PageAfterLast(int32_t Current, int32_t Last);
