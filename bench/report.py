#!/usr/bin/env python3
"""Collects bench/run.sh's measurements and reports them.

    report.py record TIME_FILE WALL_SECONDS SCALE RUN INPUT_BYTES >> measurements.tsv
    report.py report measurements.tsv results.json TOP_SCALE

`record` turns one `/usr/bin/time -v` output and the wall time measured
around it into a line of the table: scale, run, wall seconds, CPU seconds
(user + system), peak resident kilobytes and the bytes of input. `report` prints the table and the ratios against the
targets and writes them as JSON. Of repeated runs the fastest counts (the
others met a busier machine); the peak memory is the largest seen.
"""
import json
import os
import platform
import subprocess
import sys

TARGET_FULL_OVER_READ = 3.0
TARGET_DOUBLING = 2.2
TARGET_PEAK_MB = 256
TARGET_TERMINAL_OVER_PLAIN = 1.10

RUN_ORDER = ('read', 'full', 'users', 'activity', 'files', 'plain-pty', 'terminal')


def record(time_file, wall, scale, run, input_bytes):
    values = {}
    with open(time_file) as f:
        for line in f:
            key, _, value = line.strip().rpartition(': ')
            values[key] = value
    status = values.get('Exit status', '0')
    if status != '0':
        sys.exit('%s at scale %s ended with exit status %s' % (run, scale, status))
    wall = float(wall)
    cpu = float(values['User time (seconds)']) + float(values['System time (seconds)'])
    rss = int(values['Maximum resident set size (kbytes)'])
    print('%s\t%s\t%.6f\t%.2f\t%d\t%s' % (scale, run, wall, cpu, rss, input_bytes))


def load(tsv):
    runs = {}
    with open(tsv) as f:
        for line in f:
            scale, run, wall, cpu, rss, input_bytes = line.split('\t')
            key = (float(scale), run)
            m = {'wall_s': float(wall), 'cpu_s': float(cpu), 'peak_kb': int(rss),
                 'input_bytes': int(input_bytes), 'repeats': 1}
            old = runs.get(key)
            if old:
                m['repeats'] = old['repeats'] + 1
                m['peak_kb'] = max(m['peak_kb'], old['peak_kb'])
                if old['wall_s'] <= m['wall_s']:
                    m['wall_s'], m['cpu_s'] = old['wall_s'], old['cpu_s']
            runs[key] = m
    return runs


def ratio(a, b):
    return round(a / b, 3) if b > 0 else None


def git_commit(root):
    try:
        head = subprocess.run(['git', '-C', root, 'rev-parse', '--short', 'HEAD'],
                              capture_output=True, text=True, check=True).stdout.strip()
        dirty = subprocess.run(['git', '-C', root, 'status', '--porcelain', '--untracked-files=no'],
                               capture_output=True, text=True, check=True).stdout.strip()
        return head + ('-dirty' if dirty else '')
    except (OSError, subprocess.CalledProcessError):
        return None


def cpu_model():
    try:
        with open('/proc/cpuinfo') as f:
            for line in f:
                if line.startswith('model name'):
                    return line.split(':', 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or None


def report(tsv, json_name, top_scale):
    runs = load(tsv)
    scales = sorted({s for s, _ in runs}, reverse=True)
    top = float(top_scale)

    print()
    print('%-7s %-10s %9s %9s %9s %10s %9s' %
          ('scale', 'run', 'wall s', 'CPU s', 'peak MB', 'input MB', '/ read'))
    for s in scales:
        read = runs.get((s, 'read'))
        for run in RUN_ORDER:
            m = runs.get((s, run))
            if not m:
                continue
            over = ratio(m['wall_s'], read['wall_s']) if read and run != 'read' else None
            print('%-7g %-10s %9.3f %9.2f %9.1f %10.0f %9s' %
                  (s, run, m['wall_s'], m['cpu_s'], m['peak_kb'] / 1024,
                   m['input_bytes'] / 1e6, '%.1fx' % over if over else ''))

    def wall(s, run):
        m = runs.get((s, run))
        return m['wall_s'] if m else None

    targets = []

    def target(name, value, limit, unit=''):
        ok = value is not None and value <= limit
        targets.append({'name': name, 'value': value, 'limit': limit, 'met': ok})
        shown = 'n/a' if value is None else '%.2f%s' % (value, unit)
        print('  %-44s %10s   target <= %g%s   %s' %
              (name, shown, limit, unit, 'met' if ok else 'NOT MET'))

    print()
    print('Ratios (wall time):')
    ratios = {}
    full, read = wall(top, 'full'), wall(top, 'read')
    ratios['full_over_read'] = ratio(full, read) if full and read else None
    target('full run / read baseline, scale %g' % top, ratios['full_over_read'],
           TARGET_FULL_OVER_READ, 'x')
    for module in ('users', 'activity', 'files'):
        t = wall(top, module)
        ratios[module + '_over_read'] = ratio(t, read) if t and read else None
        if t and read:
            print('  %-44s %9.2fx' % ('%s alone / read baseline' % module, t / read))
    doubling = []
    for s in scales:
        half = s / 2
        if (half, 'full') in runs:
            r = ratio(wall(s, 'full'), wall(half, 'full'))
            doubling.append({'from_scale': half, 'to_scale': s, 'full': r,
                             **{m: ratio(wall(s, m), wall(half, m))
                                for m in ('read', 'users', 'activity', 'files')
                                if wall(s, m) and wall(half, m)}})
            target('full run, time at scale %g / at %g' % (s, half), r, TARGET_DOUBLING, 'x')
            for m in ('users', 'activity', 'files'):
                if m in doubling[-1]:
                    # Short runs are noisy; a module well above the limit
                    # hints at a phase that grows faster than its input.
                    above = doubling[-1][m] > TARGET_DOUBLING
                    print('  %-44s %9.2fx%s' % ('  %s alone' % m, doubling[-1][m],
                                                '   above %gx' % TARGET_DOUBLING if above else ''))
    ratios['doubling'] = doubling
    peak = runs.get((top, 'full'))
    peak_mb = round(peak['peak_kb'] / 1024, 1) if peak else None
    target('peak memory of the full run, scale %g' % top, peak_mb, TARGET_PEAK_MB, ' MB')
    term, plain = wall(top, 'terminal'), wall(top, 'plain-pty')
    ratios['terminal_over_plain'] = ratio(term, plain) if term and plain else None
    target('terminal mode / plain mode, scale %g' % top, ratios['terminal_over_plain'],
           TARGET_TERMINAL_OVER_PLAIN, 'x')

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    result = {
        'commit': git_commit(root),
        'machine': {'cpu': cpu_model(), 'cpus': os.cpu_count()},
        'top_scale': top,
        'runs': [dict(scale=s, run=r, **m) for (s, r), m in sorted(runs.items(), reverse=True)],
        'ratios': ratios,
        'targets': targets,
    }
    with open(json_name, 'w') as f:
        json.dump(result, f, indent=2)
        f.write('\n')
    print()
    print('Written to ' + json_name)


def main():
    if len(sys.argv) == 7 and sys.argv[1] == 'record':
        record(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == 'report':
        report(*sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
