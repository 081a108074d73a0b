"""How far a recording of the trial's 440 Hz tone is from a pure 440 Hz sine.

Prints "<rms> <residual_db>" for the left channel of a 16-bit WAV: the RMS level (full scale 1)
of the part that is not silent, and the level, in dB against that RMS, of what remains once
the best-fitting 440 Hz sine and offset are taken out (distortion plus noise). A dry path
through Qtractor leaves only rounding (about -90 dB); a bit crusher leaves far more.
Prints "silent" when the recording has no sound.
"""
import array
import math
import sys
import wave

with wave.open(sys.argv[1]) as w:
    channels, rate = w.getnchannels(), w.getframerate()
    samples = array.array("h", w.readframes(w.getnframes()))
left = samples[0::channels]
sounding = [i for i, v in enumerate(left) if v != 0]
if len(sounding) < rate // 2:
    print("silent")
    sys.exit(0)
# The middle of the sounding part: clear of the transport's start and stop.
first, last = sounding[0], sounding[-1]
trim = (last - first) // 10
x = [v / 32768 for v in left[first + trim:last - trim]]
omega = 2 * math.pi * 440 / rate
s = [math.sin(omega * n) for n in range(len(x))]
c = [math.cos(omega * n) for n in range(len(x))]
# Least squares over (sin, cos, 1); the three normal equations solved by Cramer's rule.
columns = (s, c, [1.0] * len(x))
g = [[sum(p * q for p, q in zip(a, b)) for b in columns] for a in columns]
h = [sum(p * q for p, q in zip(a, x)) for a in columns]


def det(m):
    return (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
            - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
            + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]))


d = det(g)
coef = []
for k in range(3):
    m = [row[:] for row in g]
    for r in range(3):
        m[r][k] = h[r]
    coef.append(det(m) / d)
residual = [xi - coef[0] * si - coef[1] * ci - coef[2] for xi, si, ci in zip(x, s, c)]
rms = math.sqrt(sum(v * v for v in x) / len(x))
res = math.sqrt(sum(v * v for v in residual) / len(residual))
print(f"{rms:.4f} {20 * math.log10(max(res, 1e-12) / rms):.1f}")
