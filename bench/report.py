#!/usr/bin/env python3
"""Collects bench/run.sh's measurements and reports them.

    report.py record TIME_FILE WALL_SECONDS SCALE RUN INPUT_BYTES >> measurements.tsv
    report.py report measurements.tsv written.tsv results.json TOP_SCALE [BASELINE_JSON]

`record` turns one `/usr/bin/time -v` output and the wall time measured
around it into a line of the table: scale, run, wall seconds, CPU seconds
(user + system), peak resident kilobytes and the bytes of input. `report`
prints the table and the ratios against the targets and writes them as JSON.
Of repeated runs the fastest counts (the others met a busier machine); the
peak memory is the largest seen. written.tsv holds, per scale, the bytes a
full run writes, the files compared between the 1-core and the all-core run
and the number of cores. BASELINE_JSON, the results.json of an earlier
commit, gives "today's" 2-core and 1-core runs for the targets set against
them.
"""
import json
import os
import platform
import subprocess
import sys

TARGET_FULL_OVER_FLOOR = 3.0
TARGET_TWO_CORES_OVER_BASELINE = 0.6
TARGET_ONE_CORE_OVER_BASELINE = 1.0
TARGET_DOUBLING = 2.1
TARGET_PEAK_MB = 256
TARGET_TERMINAL_OVER_PLAIN = 1.10

RUN_ORDER = ('read', 'floor', 'full', 'full-1', 'full-2', 'users', 'activity', 'files',
             'plain-pty', 'terminal')
FULL_RUNS = ('full', 'full-1', 'full-2')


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


def load_written(tsv):
    written = {}
    with open(tsv) as f:
        for line in f:
            scale, written_bytes, files, cores = line.split('\t')
            written[float(scale)] = {'bytes': int(written_bytes), 'files_compared': int(files),
                                     'cores': int(cores)}
    return written


def baseline_run(name, scale, run):
    """A run's wall time at scale in an earlier results.json."""
    if not name:
        return None, None
    with open(name) as f:
        old = json.load(f)
    for r in old.get('runs', []):
        if r.get('scale') == scale and r.get('run') == run:
            return r['wall_s'], old.get('commit')
    sys.exit('%s: no %s run at scale %g' % (name, run, scale))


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


def report(tsv, written_tsv, json_name, top_scale, baseline=None):
    runs = load(tsv)
    written = load_written(written_tsv)
    scales = sorted({s for s, _ in runs}, reverse=True)
    top = float(top_scale)
    cores = written[top]['cores'] if top in written else os.cpu_count()

    def wall(s, run):
        m = runs.get((s, run))
        return m['wall_s'] if m else None

    print()
    print('%-7s %-10s %9s %9s %9s %10s %10s %9s %9s' %
          ('scale', 'run', 'wall s', 'CPU s', 'peak MB', 'input MB', 'output MB', '/ read',
           '/ floor'))
    for s in scales:
        read, floor = wall(s, 'read'), wall(s, 'floor')
        out = written.get(s, {}).get('bytes')
        for run in RUN_ORDER:
            m = runs.get((s, run))
            if not m:
                continue
            over_read = ratio(m['wall_s'], read) if read and run != 'read' else None
            over_floor = ratio(m['wall_s'], floor) if floor and run not in ('read', 'floor') \
                else None
            shown_out = '%10.0f' % (out / 1e6) if out is not None and (
                run in FULL_RUNS or run in ('floor', 'plain-pty', 'terminal')) else '%10s' % ''
            print('%-7g %-10s %9.3f %9.2f %9.1f %10.0f %s %9s %9s' %
                  (s, run, m['wall_s'], m['cpu_s'], m['peak_kb'] / 1024,
                   m['input_bytes'] / 1e6, shown_out,
                   '%.1fx' % over_read if over_read else '',
                   '%.2fx' % over_floor if over_floor else ''))
    print('(full: %d cores; full-1, full-2: 1 and 2 cores, through VORNIX_THREADS)' % cores)

    targets = []

    def target(name, value, limit, unit=''):
        ok = value is not None and value <= limit
        targets.append({'name': name, 'value': value, 'limit': limit, 'met': ok})
        shown = 'n/a' if value is None else '%.2f%s' % (value, unit)
        print('  %-50s %10s   target <= %g%s   %s' %
              (name, shown, limit, unit, 'met' if ok else 'NOT MET'))

    def info(name, value, unit='x'):
        if value is not None:
            print('  %-50s %9.2f%s' % (name, value, unit))

    print()
    print('Ratios (wall time):')
    ratios = {}
    full, floor, read = wall(top, 'full'), wall(top, 'floor'), wall(top, 'read')
    ratios['full_over_floor'] = ratio(full, floor) if full and floor else None
    ratios['full_over_read'] = ratio(full, read) if full and read else None
    target('full run / read-and-write floor, scale %g' % top, ratios['full_over_floor'],
           TARGET_FULL_OVER_FLOOR, 'x')
    half = top / 2
    if wall(half, 'full') and wall(half, 'floor'):
        ratios['half_scale_full_over_floor'] = ratio(wall(half, 'full'), wall(half, 'floor'))
        target('full run / read-and-write floor, scale %g' % half,
               ratios['half_scale_full_over_floor'], TARGET_FULL_OVER_FLOOR, 'x')
    info('full run / read (cat), scale %g' % top, ratios['full_over_read'])
    info('floor / read (cat)', ratio(floor, read) if floor and read else None)
    for module in ('users', 'activity', 'files'):
        t = wall(top, module)
        ratios[module + '_over_floor'] = ratio(t, floor) if t and floor else None
        info('%s alone / floor' % module, ratios[module + '_over_floor'])

    one, two = wall(top, 'full-1'), wall(top, 'full-2')
    ratios['two_cores_over_one'] = ratio(two, one) if one and two else None
    ratios['all_cores_over_one'] = ratio(full, one) if one and full else None
    info('full run on 2 cores / on 1 core', ratios['two_cores_over_one'])
    info('full run on %d cores / on 1 core' % cores, ratios['all_cores_over_one'])
    base_two, base_commit = baseline_run(baseline, top, 'full-2')
    base_one, _ = baseline_run(baseline, top, 'full-1')
    ratios['baseline'] = {'file': baseline, 'commit': base_commit, 'full_2_wall_s': base_two,
                          'full_1_wall_s': base_one}
    ratios['two_cores_over_baseline'] = ratio(two, base_two) if two and base_two else None
    ratios['one_core_over_baseline'] = ratio(one, base_one) if one and base_one else None
    of = base_commit or 'the baseline' if baseline else 'the baseline (VORNIX_BENCH_BASELINE)'
    target('2 cores / the 2-core run of %s' % of, ratios['two_cores_over_baseline'],
           TARGET_TWO_CORES_OVER_BASELINE, 'x')
    target('1 core / the 1-core run of %s' % of, ratios['one_core_over_baseline'],
           TARGET_ONE_CORE_OVER_BASELINE, 'x')

    doubling = []
    for s in scales:
        half = s / 2
        if (half, 'full') in runs:
            r = ratio(wall(s, 'full'), wall(half, 'full'))
            doubling.append({'from_scale': half, 'to_scale': s, 'full': r,
                             **{m: ratio(wall(s, m), wall(half, m))
                                for m in ('read', 'floor', 'full-1', 'full-2', 'users',
                                          'activity', 'files')
                                if wall(s, m) and wall(half, m)}})
            target('full run, time at scale %g / at %g' % (s, half), r, TARGET_DOUBLING, 'x')
            for m in ('full-1', 'users', 'activity', 'files'):
                if m in doubling[-1]:
                    # Short runs are noisy; a module well above the limit
                    # hints at a phase that grows faster than its input.
                    above = doubling[-1][m] > TARGET_DOUBLING
                    label = '  full run on 1 core' if m == 'full-1' else '  %s alone' % m
                    print('  %-50s %9.2fx%s' % (label, doubling[-1][m],
                                                '   above %gx' % TARGET_DOUBLING if above else ''))
    ratios['doubling'] = doubling
    peaks = [runs[(top, r)]['peak_kb'] for r in FULL_RUNS if (top, r) in runs]
    peak_mb = round(max(peaks) / 1024, 1) if peaks else None
    target('peak memory of the full runs, scale %g' % top, peak_mb, TARGET_PEAK_MB, ' MB')
    term, plain = wall(top, 'terminal'), wall(top, 'plain-pty')
    ratios['terminal_over_plain'] = ratio(term, plain) if term and plain else None
    target('terminal mode / plain mode, scale %g' % top, ratios['terminal_over_plain'],
           TARGET_TERMINAL_OVER_PLAIN, 'x')
    print()
    for s in scales:
        w = written.get(s)
        if w:
            print('Scale %g: the 1-core and the %d-core full runs left the same %d files.' %
                  (s, w['cores'], w['files_compared']))

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    result = {
        'commit': git_commit(root),
        'machine': {'cpu': cpu_model(), 'cpus': os.cpu_count(), 'cores_used': cores},
        'top_scale': top,
        'runs': [dict(scale=s, run=r, **m) for (s, r), m in sorted(runs.items(), reverse=True)],
        'written': [dict(scale=s, **w) for s, w in sorted(written.items(), reverse=True)],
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
    elif len(sys.argv) in (6, 7) and sys.argv[1] == 'report':
        report(*sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
