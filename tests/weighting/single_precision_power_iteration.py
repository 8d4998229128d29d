#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The expected values of PowerIterationTest's exact cases, computed apart
# from the program: the power iteration of a comparison matrix with every
# operation rounded to single precision (IEEE binary32, to nearest even).
# One operation on two singles done in double and rounded to single gives
# the correctly rounded single result, since 53 >= 2 * 24 + 2 bits.
#   python3 single_precision_power_iteration.py
import struct


def single(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def matrix(n, judgements):
    a = [[0.0] * (n + 1) for _ in range(n + 1)]
    for k in range(1, n + 1):
        a[k][k] = 1.0
    p = 0
    for i in range(1, n):
        for j in range(i + 1, n + 1):
            v = judgements[p]
            p += 1
            a[i][j] = v
            a[j][i] = single(1.0 / v)
    return a


def iterate(a, n):
    w = [0.0] * (n + 1)
    q = [0.0] * (n + 1)
    for k in range(1, n + 1):
        w[k] = single(1.0 / n)
        q[k] = w[k]
    passes = 0
    while True:
        passes += 1
        y = [0.0] * (n + 1)
        for k in range(1, n + 1):
            s = 0.0
            for j in range(1, n + 1):
                s = single(s + single(a[k][j] * q[j]))
            y[k] = s
        lam = 0.0
        for k in range(1, n + 1):
            lam = single(lam + y[k])
        for k in range(1, n + 1):
            w[k] = single(y[k] / lam)
        if all(abs(single(w[k] - q[k])) <= 0.001 for k in range(1, n + 1)):
            break
        for k in range(1, n + 1):
            q[k] = w[k]
    return w[1:], lam, single(single(lam - n) / (n - 1)), passes


def saved(x):
    # A single as the data file holds it: 7 significant digits, trailing
    # zeros dropped, no zero before the point.
    t = '%.7g' % x
    if '.' in t and 'e' not in t:
        t = t.rstrip('0').rstrip('.')
    return t[1:] if t.startswith('0.') else t


def reciprocal(s):
    return single(1.0 / s)


CASES = {
    'three criteria at 3, 5 and 3': (3, [3.0, 5.0, 3.0]),
    'two criteria at 9': (2, [9.0]),
    'four with second criteria chosen': (4, [reciprocal(3), 5.0, 7.0, 2.0, reciprocal(4), 3.0]),
    'five inconsistent': (5, [9.0, reciprocal(7), 5.0, reciprocal(3), reciprocal(9), 7.0, 2.0,
                              reciprocal(5), 8.0, reciprocal(2)]),
    'five graded': (5, [2.0, 3.0, 5.0, 9.0, 2.0, 3.0, 5.0, 2.0, 3.0, 2.0]),
}

for name, (n, judgements) in CASES.items():
    w, lam, c, passes = iterate(matrix(n, judgements), n)
    print(name)
    print('  passes', passes, ' lambda', lam.hex(), ' coefficient', c.hex())
    print('  weights', ', '.join(x.hex() for x in w))
    print('  saved  ', ', '.join(saved(x) for x in w))
