// A file name as a box or a log line shows it, on one line.
#pragma once

// name with its control characters written out: a line break as \n, a
// carriage return as \r, a tab as \t, any other as \xNN; the other bytes as
// they are. The text lives until the fourth call after this one (a box may
// show four names).
const char* xoShownName(const char* name);
