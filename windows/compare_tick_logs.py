#!/usr/bin/env python3
"""Compares two tick logs (the program's --trace format) and, when they differ, names the
first tick and field that do:
    compare_tick_logs.py EXPECTED ACTUAL
Exit 0 when the files are byte for byte the same, 1 otherwise."""
import sys


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    expected_path, actual_path = sys.argv[1], sys.argv[2]
    with open(expected_path, 'rb') as f:
        expected = f.read()
    with open(actual_path, 'rb') as f:
        actual = f.read()
    if expected == actual:
        return 0
    exp_lines = expected.split(b'\n')
    act_lines = actual.split(b'\n')
    header = exp_lines[0].decode('ascii', 'replace').split(',')
    for number, (e, a) in enumerate(zip(exp_lines, act_lines)):
        if e == a:
            continue
        if number == 0:
            print(f'{actual_path}: the header differs from {expected_path}')
            return 1
        e_cells = e.decode('ascii', 'replace').split(',')
        a_cells = a.decode('ascii', 'replace').split(',')
        for k, (ec, ac) in enumerate(zip(e_cells, a_cells)):
            if ec != ac:
                field = header[k] if k < len(header) else f'column {k + 1}'
                print(f'{actual_path}: tick {e_cells[0]}, {field} is {ac} where {expected_path} has {ec}')
                return 1
        print(f'{actual_path}: line {number + 1} has {len(a_cells)} fields where {expected_path} has {len(e_cells)}')
        return 1
    print(f'{actual_path}: {len(act_lines) - 1} lines where {expected_path} has {len(exp_lines) - 1}')
    return 1


if __name__ == '__main__':
    sys.exit(main())
