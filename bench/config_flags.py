#!/usr/bin/env python3
"""Switches a configuration file's generator functions for one benchmark run.

    config_flags.py VORNIXNT.CFG full|users|activity|files

Rewrites, in place, the flag bytes of the main record (1 on, 0 off) and
DaysToTrim, so that the run does everything (full) or one module's work only.
Every other byte stays as it is.
"""
import sys

# Byte offsets in the main record.
FILE_LISTER = 2
TOP_FILES = 3
TOP_UP_DN = 4
TOP_CALLERS = 5
SCAN_ACTIVITY_LOG = 6
COMBINED_LOG = 7
WHO_CALLED_YESTERDAY = 8
BIRTHDAY_TODAY = 11
BACKUP_LOGS = 12
DAYS_TO_TRIM = 18

FLAGS = (FILE_LISTER, TOP_FILES, TOP_UP_DN, TOP_CALLERS, SCAN_ACTIVITY_LOG,
         COMBINED_LOG, WHO_CALLED_YESTERDAY, BIRTHDAY_TODAY, BACKUP_LOGS)
TRIM_DAYS = 7

# The flags each run switches on, and whether it trims the logs.
RUNS = {
    'full': (FLAGS, True),
    'users': ((TOP_UP_DN, TOP_CALLERS, BIRTHDAY_TODAY), False),
    'activity': ((SCAN_ACTIVITY_LOG, COMBINED_LOG, WHO_CALLED_YESTERDAY, BACKUP_LOGS), True),
    'files': ((FILE_LISTER, TOP_FILES), False),
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in RUNS:
        sys.exit('usage: config_flags.py CONFIG ' + '|'.join(RUNS))
    name, run = sys.argv[1], sys.argv[2]
    on, trim = RUNS[run]
    with open(name, 'rb') as f:
        data = bytearray(f.read())
    if len(data) < 2497:
        sys.exit(name + ': not a configuration file (shorter than its main record)')
    for offset in FLAGS:
        data[offset] = 1 if offset in on else 0
    data[DAYS_TO_TRIM] = TRIM_DAYS if trim else 0
    with open(name, 'r+b') as f:
        f.write(data)


if __name__ == '__main__':
    main()
