#!/usr/bin/env python3
"""Interoperation of the emulator with another AX.25 implementation over a real AFSK 1200 path.

tncemu runs with a KISS TCP radio side to soundcard modem A of a direwolf pair; its host-mode side
is driven over its pseudo-terminal as a station would drive it. The far station is direwolf's own
connected mode, driven through modem B's AGW port.

    interop_test.py --tncemu PATH --tools DIR --work DIR CASE
    interop_test.py --qx PATH --template DIR --tools DIR --work DIR station

The case station runs the station program itself on modem A instead, in a tmux pane, set up as an
operator sets it up, and drives it with keys.

Exit code 0 passed, 1 failed, 77 skipped (direwolf missing and not installable, or tmux missing for station).
"""
import argparse
import os
import re
import select
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time
import tty

EMU = 'N0CCC'      # the emulator's call
FAR = 'N0BBB'      # the far station, registered on modem B's AGW port
AGW_B = 8200
KISS_A = 8101
PAIR_PORTS = (8100, 8101, 8200, 8201)
SKIP = 77


class Failure(Exception):
    pass


def log(*args):
    print(time.strftime('%H:%M:%S'), *args, flush=True)


# ---- host-mode side ------------------------------------------------------------------------------

class Host:
    """The host-mode line of tncemu: one frame out, exactly one answer back."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)
        self.buf = b''
        self.status = {}     # channel -> status texts (code 3)
        self.data = {}       # channel -> received bytes (code 7)
        self.monitor = []    # (header, info) from channel 0
        self._header = None

    def close(self):
        os.close(self.fd)

    def _read(self, deadline):
        left = deadline - time.monotonic()
        if left <= 0:
            raise Failure('the TNC did not answer')
        r, _, _ = select.select([self.fd], [], [], left)
        if r:
            self.buf += os.read(self.fd, 4096)

    def _answer(self):
        deadline = time.monotonic() + 5
        while True:
            b = self.buf
            if len(b) >= 2:
                ch, code = b[0], b[1]
                if code == 0:
                    self.buf = b[2:]
                    return ch, 0, b''
                if 1 <= code <= 5:
                    end = b.find(b'\0', 2)
                    if end >= 0:
                        self.buf = b[end + 1:]
                        return ch, code, b[2:end]
                elif code in (6, 7):
                    if len(b) >= 3 and len(b) >= 4 + b[2]:
                        n = b[2] + 1
                        self.buf = b[3 + n:]
                        return ch, code, b[3:3 + n]
                else:
                    raise Failure('bad answer code %d' % code)
            self._read(deadline)

    def enter_host_mode(self):
        os.write(self.fd, b'\x1bJHOST1\r')
        # Terminal mode echoes what it gets; the first host-mode answer starts at the first 0 byte.
        os.write(self.fd, bytes([0, 1, 1]) + b'@B')
        deadline = time.monotonic() + 5
        while b'\0\x01' not in self.buf or self.buf.find(b'\0', self.buf.find(b'\0\x01') + 2) < 0:
            self._read(deadline)
        self.buf = self.buf[self.buf.find(b'\0\x01'):]
        ch, code, text = self._answer()
        if (ch, code) != (0, 1) or not text.isdigit():
            raise Failure('no host mode: %r %r %r' % (ch, code, text))

    def exchange(self, ch, command, payload):
        if not 1 <= len(payload) <= 256:
            raise ValueError('payload size')
        os.write(self.fd, bytes([ch, 1 if command else 0, len(payload) - 1]) + payload)
        a = self._answer()
        if a[0] != ch:
            raise Failure('answer for channel %d to a frame for channel %d' % (a[0], ch))
        return a

    def command(self, ch, text, expect=None):
        a = self.exchange(ch, True, text.encode())
        if expect is not None and a[1] != expect:
            raise Failure('%s on channel %d: code %d %r' % (text, ch, a[1], a[2]))
        return a

    def send(self, ch, data):
        for i in range(0, len(data), 256):
            a = self.exchange(ch, False, data[i:i + 256])
            if a[1] != 0:
                raise Failure('data on channel %d refused: %r' % (ch, a[2]))

    def poll(self, channels):
        """One poll cycle: G on channel 0 and the given channels until each has nothing left."""
        for ch in [0] + list(channels):
            while True:
                c, code, body = self.command(ch, 'G')
                if code == 0:
                    break
                if ch == 0 and code in (4, 5):
                    if self._header is not None:
                        raise Failure('monitor header %r without its information' % self._header)
                    if code == 4:
                        self.monitor.append((body.decode('latin-1'), b''))
                    else:
                        self._header = body.decode('latin-1')
                elif ch == 0 and code == 6:
                    if self._header is None:
                        raise Failure('monitor information without a header')
                    self.monitor.append((self._header, body))
                    self._header = None
                elif code == 3:
                    text = body.decode('latin-1')
                    log('host status', ch, text)
                    self.status.setdefault(ch, []).append(text)
                elif code == 7:
                    self.data[ch] = self.data.get(ch, b'') + body
                elif code in (1, 2):
                    raise Failure('G on channel %d answered %d %r' % (ch, code, body))

    def wait(self, what, predicate, timeout, far=None, channels=(1,)):
        deadline = time.monotonic() + timeout
        while True:
            self.poll(channels)
            if far is not None:
                far.pump(0)
            result = predicate()
            if result:
                return result
            if time.monotonic() > deadline:
                raise Failure('timed out waiting for ' + what)
            # The station polls a few times a second, and so does this test.
            if far is not None:
                far.pump(0.1)
            else:
                time.sleep(0.1)


# ---- far side: direwolf's AGW interface ----------------------------------------------------------

def agw_frame(kind, frm='', to='', data=b'', port=0, pid=0):
    return struct.pack('<B3xcxBx10s10sII', port, kind.encode(), pid, frm.encode().ljust(10, b'\0'),
                       to.encode().ljust(10, b'\0'), len(data), 0) + data


class Far:
    """A station on modem B, driven through the AGW port; every frame it gets is kept."""

    def __init__(self, port):
        self.s = socket.create_connection(('127.0.0.1', port), timeout=5)
        self.s.setblocking(False)
        self.buf = b''
        self.frames = []   # (kind, from, to, data)
        self.watch = None  # called at every pump: something else to look at while waiting

    def close(self):
        self.s.close()

    def send(self, kind, frm='', to='', data=b'', pid=0):
        self.s.setblocking(True)
        self.s.sendall(agw_frame(kind, frm, to, data, pid=pid))
        self.s.setblocking(False)

    def pump(self, timeout):
        r, _, _ = select.select([self.s], [], [], timeout)
        while r:
            try:
                c = self.s.recv(65536)
            except BlockingIOError:
                break
            if not c:
                raise Failure('modem B closed the AGW connection')
            self.buf += c
            r, _, _ = select.select([self.s], [], [], 0)
        while len(self.buf) >= 36:
            n = struct.unpack('<I', self.buf[28:32])[0]
            if len(self.buf) < 36 + n:
                break
            h, d = self.buf[:36], self.buf[36:36 + n]
            self.buf = self.buf[36 + n:]
            f = (chr(h[4]), h[8:18].split(b'\0')[0].decode(), h[18:28].split(b'\0')[0].decode(), d)
            if f[0] in 'CdD':
                log('far', f[0], f[1], f[2], d[:60])
            self.frames.append(f)
        if self.watch is not None:
            self.watch()

    def of(self, kind):
        return [f for f in self.frames if f[0] == kind]

    def wait(self, what, predicate, timeout):
        deadline = time.monotonic() + timeout
        while True:
            self.pump(0)
            result = predicate()
            if result:
                return result
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure('timed out waiting for ' + what)
            self.pump(min(left, 0.5))

    def received(self, frm):
        return b''.join(f[3] for f in self.of('D') if f[1] == frm)

    def register(self, call):
        self.send('X', call)
        ok = self.wait('registration of ' + call, lambda: [f for f in self.of('X') if f[1] == call], 10)
        if not ok[0][3] or ok[0][3][0] != 1:
            raise Failure('modem B refused to register ' + call)


# ---- the pair and the emulator -------------------------------------------------------------------

class Rig:
    def __init__(self, args):
        self.args = args
        self.pair_dir = os.path.join(args.work, 'pair')
        self.tncemu = None
        self.host = None
        self.far = None
        self.station = None

    def pair(self, cmd):
        # The modems stay behind with the script's output: a file, not a pipe that would never end.
        out = os.path.join(self.args.work, 'pair-%s.log' % cmd)
        with open(out, 'w') as f:
            subprocess.run([os.path.join(self.args.tools, 'direwolf-pair.sh'), self.pair_dir, cmd],
                           stdout=f, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=300)
        with open(out, errors='replace') as f:
            return f.read()

    def start_pair(self):
        # A case killed from outside may have left its pair behind, here or in a sibling case's directory.
        parent = os.path.dirname(os.path.abspath(self.args.work))
        for d in sorted(os.listdir(parent)):
            if os.path.isfile(os.path.join(parent, d, 'pair', 'a.pid')):
                subprocess.run([os.path.join(self.args.tools, 'direwolf-pair.sh'), os.path.join(parent, d, 'pair'), 'stop'],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=30)
        deadline = time.monotonic() + 60
        while any(port_open(p) for p in PAIR_PORTS):
            if time.monotonic() > deadline:
                raise Failure('the modem ports %s are in use by another program' % (PAIR_PORTS,))
            time.sleep(0.5)
        for name in ('a.out', 'b.out'):   # a previous run's logs must not count
            try:
                os.remove(os.path.join(self.pair_dir, name))
            except OSError:
                pass
        r = self.pair('start')
        if not have_direwolf():
            raise Skip('direwolf is not installed and could not be installed (apt-get install direwolf)')
        # The script gives the modems five seconds; a loaded machine may need more.
        deadline = time.monotonic() + 30
        while self.modem_text().count('Ready to accept') < 4:
            if time.monotonic() > deadline:
                raise Failure('the direwolf pair did not start:\n' + r + self.modem_logs())
            time.sleep(0.2)

    def start_tncemu(self):
        self.tncemu = subprocess.Popen([self.args.tncemu, '--pty', '--radio', 'kiss-tcp 127.0.0.1:%d' % KISS_A],
                                       stdout=subprocess.PIPE, stderr=open(os.path.join(self.args.work, 'tncemu.err'), 'w'),
                                       text=True)
        r, _, _ = select.select([self.tncemu.stdout], [], [], 10)
        pty = self.tncemu.stdout.readline().strip() if r else ''
        if not pty.startswith('/dev/'):
            raise Failure('tncemu gave no pseudo-terminal')
        self.host = Host(pty)
        self.host.enter_host_mode()
        h = self.host
        h.command(0, 'I ' + EMU, 0)
        h.command(0, 'M N', 0)
        self.far = Far(AGW_B)
        self.far.register(FAR)
        # The KISS connection to modem A is up once tncemu reports no radio error.
        deadline = time.monotonic() + 10
        while 'Ready' not in self.kiss_clients():
            if time.monotonic() > deadline:
                raise Failure('tncemu did not connect to modem A')
            time.sleep(0.1)

    def start(self):
        self.start_pair()
        self.start_tncemu()

    def modem_text(self):
        out = ''
        for name in ('a.out', 'b.out'):
            try:
                with open(os.path.join(self.pair_dir, name), errors='replace') as f:
                    out += f.read()
            except OSError:
                pass
        return out

    def kiss_clients(self):
        with open(os.path.join(self.pair_dir, 'a.out'), errors='replace') as f:
            return 'Ready' if 'Attached to KISS TCP client' in f.read() else ''

    def modem_logs(self):
        out = ''
        for name in ('a.out', 'b.out'):
            p = os.path.join(self.pair_dir, name)
            if os.path.exists(p):
                with open(p, errors='replace') as f:
                    out += '\n---- modem %s ----\n' % name[0].upper() + f.read()[-6000:]
        p = os.path.join(self.args.work, 'tncemu.err')
        if os.path.exists(p):
            with open(p, errors='replace') as f:
                out += '\n---- tncemu stderr ----\n' + f.read()[-3000:]
        if self.station is not None:
            out += self.station.report()
        return out

    def stop(self):
        if self.station is not None:
            self.station.stop()
        for thing in (self.host, self.far):
            if thing is not None:
                try:
                    thing.close()
                except OSError:
                    pass
        if self.tncemu is not None:
            self.tncemu.terminate()
            try:
                self.tncemu.wait(5)
            except subprocess.TimeoutExpired:
                self.tncemu.kill()
                self.tncemu.wait()
        self.pair('stop')


class Skip(Exception):
    """A tool the case needs cannot be had: the reason."""


def port_open(port):
    try:
        socket.create_connection(('127.0.0.1', port), timeout=0.5).close()
        return True
    except OSError:
        return False


def have_direwolf():
    return any(os.access(os.path.join(d, 'direwolf'), os.X_OK) for d in os.environ.get('PATH', '').split(':'))


# ---- steps shared by the cases ------------------------------------------------------------------

def block(size):
    # Every byte value, FEND and FESC among them, so KISS escaping is on the path.
    return bytes((i * 7 + i // 256) & 0xFF for i in range(size))


def connect_from_emulator(rig, ch=1, tries=3):
    """C on a channel, again after a failure, as a station would; returns the status text."""
    h = rig.host
    for attempt in range(tries):
        seen = len(h.status.get(ch, []))
        h.command(ch, 'C ' + FAR, 0)
        text = h.wait('the connect on channel %d' % ch,
                      lambda: next((s for s in h.status.get(ch, [])[seen:]
                                    if 'CONNECTED to' in s or 'FAILURE' in s or 'BUSY' in s), None),
                      90, far=rig.far)
        if 'CONNECTED to' in text:
            return text
        log('connect attempt %d: %s' % (attempt + 1, text))
    raise Failure('no connect after %d tries' % tries)


def connect_from_far(rig, tries=3):
    far = rig.far
    for attempt in range(tries):
        seen = len(far.frames)
        far.send('C', FAR, EMU)
        f = far.wait('the far side\'s connect',
                     lambda: next((f for f in far.frames[seen:] if f[0] in 'Cd'), None), 90)
        if f[0] == 'C':
            return
        log('far connect attempt %d: %r' % (attempt + 1, f[3]))
    raise Failure('the far side could not connect after %d tries' % tries)


def expect_far_data(rig, want, timeout, frm=EMU):
    rig.far.wait('%d bytes at the far side' % len(want),
                 lambda: len(rig.far.received(frm)) >= len(want), timeout)
    got = rig.far.received(frm)
    if got != want:
        raise Failure('the far side got %d bytes that differ from the %d sent (first difference at %d)'
                      % (len(got), len(want), next((i for i in range(min(len(got), len(want))) if got[i] != want[i]),
                                                   min(len(got), len(want)))))


def expect_host_data(rig, ch, want, timeout):
    h = rig.host
    h.wait('%d bytes on channel %d' % (len(want), ch), lambda: len(h.data.get(ch, b'')) >= len(want), timeout,
           far=rig.far, channels=(ch,))
    if h.data.get(ch) != want:
        raise Failure('channel %d got %r, wanted %r' % (ch, h.data.get(ch, b'')[:80], want[:80]))


def status_line(rig, ch, pattern, timeout):
    h = rig.host
    rx = re.compile(pattern)
    return h.wait('status /%s/ on channel %d' % (pattern, ch),
                  lambda: next((s for s in h.status.get(ch, []) if rx.search(s)), None), timeout, far=rig.far,
                  channels=(ch,))


# ---- the cases ----------------------------------------------------------------------------------

def case_outgoing(rig):
    """The emulator calls the far station: lines both ways, a 2 kB block, the far side ends the link."""
    h, far = rig.host, rig.far
    h.command(1, 'O 7', 0)
    text = connect_from_emulator(rig)
    if text != '(1) CONNECTED to ' + FAR:
        raise Failure('connect text %r' % text)
    far.wait('the far side\'s connect report', lambda: [f for f in far.of('C') if f[1] == EMU], 30)

    h.send(1, b'Hello from the emulator\r')
    expect_far_data(rig, b'Hello from the emulator\r', 60)
    far.send('D', FAR, EMU, b'Hello from direwolf\r', pid=0xF0)
    expect_host_data(rig, 1, b'Hello from direwolf\r', 60)

    data = block(2048)
    h.send(1, data)
    expect_far_data(rig, b'Hello from the emulator\r' + data, 150)

    far.send('d', FAR, EMU)
    status_line(rig, 1, r'^\(1\) DISCONNECTED fm ' + FAR + '$', 60)
    a = h.command(1, '@S', 1)
    if a[2] != b'0':
        raise Failure('link state %r after the disconnect' % a[2])


def case_incoming(rig):
    """The far station calls the emulator: connected on the first free channel, data both ways."""
    h, far = rig.host, rig.far
    # Channel 1 is taken by a link being set up to a station that is not there; the call lands on 2.
    h.command(1, 'C N0ZZZ', 0)
    connect_from_far(rig)
    text = status_line(rig, 2, r'CONNECTED to', 30)
    if text != '(2) CONNECTED to ' + FAR:
        raise Failure('connect text %r' % text)
    h.command(1, 'D', 0)
    far.send('D', FAR, EMU, b'Line from direwolf\r', pid=0xF0)
    expect_host_data(rig, 2, b'Line from direwolf\r', 60)
    # A block the far side sends with its own window and frame size.
    data = block(1024)
    far.send('D', FAR, EMU, data, pid=0xF0)
    expect_host_data(rig, 2, b'Line from direwolf\r' + data, 120)
    h.send(2, b'Answer from the emulator\r')
    expect_far_data(rig, b'Answer from the emulator\r', 60)
    # The emulator ends the link once its data is acknowledged.
    h.command(2, 'D', 0)
    far.wait('the far side\'s disconnect report', lambda: far.of('d'), 60)
    status_line(rig, 2, r'^\(2\) DISCONNECTED fm ' + FAR + '$', 30)


def case_monitor(rig):
    """Monitor on: the far side's UI, connect and information frames with their headers."""
    h, far = rig.host, rig.far
    h.command(0, 'M IUSC', 0)
    far.send('M', FAR, 'CQ', b'Monitor test\r', pid=0xF0)
    connect_from_far(rig)
    far.send('D', FAR, EMU, b'Monitored line\r', pid=0xF0)
    expect_host_data(rig, 1, b'Monitored line\r', 60)
    far.send('d', FAR, EMU)
    status_line(rig, 1, r'DISCONNECTED fm', 60)
    h.poll([1])
    for header, info in h.monitor:
        log('monitor', header, info)
    wanted = [
        (r'^fm N0BBB to CQ ctl UI\^ pid F0$', b'Monitor test\r'),
        (r'^fm N0BBB to N0CCC ctl SABME\+$', b''),   # direwolf tries version 2.2 first
        (r'^fm N0BBB to N0CCC ctl SABM\+$', b''),
        (r'^fm N0BBB to N0CCC ctl I00[\^+] pid F0$', b'Monitored line\r'),
        (r'^fm N0BBB to N0CCC ctl DISC\+$', b''),
    ]
    for pattern, info in wanted:
        rx = re.compile(pattern)
        if not any(rx.search(hd) and (info is None or inf == info) for hd, inf in h.monitor):
            raise Failure('no monitor line /%s/ with %r' % (pattern, info))
    # The DM answer to SABME makes direwolf fall back to SABM at once, not after its SABME retries.
    sabme = sum(1 for hd, _ in h.monitor if hd.endswith('ctl SABME+'))
    if sabme >= 3:
        raise Failure('%d SABME before the fallback to SABM' % sabme)
    # Every header is well formed, whatever direwolf chose to send.
    rx = re.compile(r'^fm [A-Z0-9]{1,6}(-\d+)? to [A-Z0-9]{1,6}(-\d+)?( via .*)? ctl '
                    r'(I\d\d|RR\d|RNR\d|REJ\d|SABME?|DISC|DM|UA|FRMR|UI|XID|TEST)[\^v+\-]( pid [0-9A-F]{2})?'
                        r'( COMP:-?\d+%)?$')
    bad = [hd for hd, _ in h.monitor if not rx.search(hd)]
    if bad:
        raise Failure('bad monitor headers: %r' % bad)
    if any(hd.startswith('fm ' + EMU) for hd, _ in h.monitor):
        raise Failure('own frames in the monitor')


def case_unproto(rig):
    """UI frames sent on channel 0 reach the far side exactly as sent, with their path."""
    h, far = rig.host, rig.far
    far.send('k')   # raw frames as the modem receives them
    h.command(0, 'C QST via N0DG1 N0DG2', 0)
    lines = [b'First UI frame\r', bytes(range(32, 127)) + b'\xc0\xdb\r']
    for line in lines:
        h.send(0, line)
    raw = []

    def decoded():
        raw[:] = [ui for ui in (decode_ax25(f[3][1:]) for f in far.of('K')) if ui and ui['src'] == EMU]
        return len(raw) >= len(lines)
    far.wait('the UI frames at the far side', decoded, 60)
    for ui, line in zip(raw, lines):
        if ui['dst'] != 'QST' or ui['via'] != ['N0DG1', 'N0DG2'] or ui['ctl'] != 0x03 or ui['pid'] != 0xF0:
            raise Failure('UI frame as received: %r' % ui)
        if ui['info'] != line:
            raise Failure('UI information %r, sent %r' % (ui['info'], line))
        if any(ui['repeated']):
            raise Failure('digipeaters marked repeated in %r' % ui)


def case_busy(rig):
    """A host that stops fetching: the emulator sends RNR once, the far side holds its data until RR."""
    h, far = rig.host, rig.far
    far.send('k')
    connect_from_far(rig)
    status_line(rig, 1, r'CONNECTED to', 30)
    # Short lines, one I frame each: 48 unfetched frames make the channel busy.
    lines = [b'busy line %02d\r' % i for i in range(56)]
    for line in lines:
        far.send('D', FAR, EMU, line, pid=0xF0)
    deadline = time.monotonic() + 120
    while h.command(1, '@S', 1)[2] != b'7':     # own busy; channel 1 is not fetched meanwhile
        if time.monotonic() > deadline:
            raise Failure('the channel never became busy')
        h.poll(())
        far.pump(0.3)
    # Busy for longer than the far side's T1 and the emulator's T2: it polls, and gets RNR again.
    hold = time.monotonic() + 8
    while time.monotonic() < hold:
        h.poll(())
        far.pump(0.3)
    expect_host_data(rig, 1, b''.join(lines), 90)
    a = h.command(1, '@S', 1)
    if a[2] != b'4':
        raise Failure('link state %r once the data is fetched' % a[2])
    sent = [ui for ui in (decode_ax25(f[3][1:]) for f in far.of('K')) if ui and ui['src'] == EMU]
    unasked_rnr = [ui for ui in sent if ui['ctl'] & 0x1F == 0x05]
    if len(unasked_rnr) != 1:
        raise Failure('%d RNR frames without a poll, wanted one' % len(unasked_rnr))
    if not any(ui['ctl'] & 0x1F == 0x01 for ui in sent[sent.index(unasked_rnr[0]):]):
        raise Failure('no RR after the RNR')


# ---- the station program in a tmux pane ---------------------------------------------------------

FAR2 = 'N0DDD'     # a second far station on modem B, which the operator calls


class Station:
    """qx on a fresh drive in a private tmux server, 80 x 50, read from its pane."""

    def __init__(self, args):
        if shutil.which('tmux') is None:
            raise Skip('tmux is not installed')
        self.args = args
        self.work = os.path.join(args.work, 'station')
        self.dir = os.path.join(self.work, 'c', 'QX')
        self.server = 'qx-interop-%d' % os.getpid()
        self.started = False
        self.screen = ''
        self.sampled = 0.0
        self.monitor = []       # every different content of the monitor window seen, in order
        shutil.rmtree(self.work, ignore_errors=True)
        shutil.copytree(args.template, self.dir,
                        ignore=shutil.ignore_patterns('CMakeFiles', 'cmake_install.cmake', 'Makefile'))

    def configure(self, call, kiss_port):
        """CONFIG.INI as an operator sets it up for a KISS modem: the radio and the own call, nothing else."""
        path = os.path.join(self.dir, 'CONFIG.INI')
        with open(path, 'rb') as f:
            lines = f.read().split(b'\r\n')
        out = []
        for line in lines:
            key = line.split(b'=', 1)[0]
            if key == b'emu1':
                line = b'emu1=kiss-tcp 127.0.0.1:%d' % kiss_port
            elif re.match(rb'^(chan\d\d|monitor1|Inf\w+)$', key):
                line = line.replace(b'N0CALL', call.encode())
            out.append(line)
        self.config = b'\r\n'.join(out)
        with open(path, 'wb') as f:
            f.write(self.config)
        with open(os.path.join(self.dir, 'DEFAULT.scr'), 'rb') as f:
            self.layout = f.read()

    def tmux(self, *args):
        env = dict(os.environ, LANG='C.UTF-8')
        env.pop('TMUX', None)
        return subprocess.run(['tmux', '-L', self.server] + list(args), stdin=subprocess.DEVNULL,
                              capture_output=True, env=env, timeout=30)

    def start(self):
        err, rc = os.path.join(self.work, 'err'), os.path.join(self.work, 'rc')
        # The pane stays a while after the end, so that its last screen can be read.
        command = 'QX_SOUND=none TERM=tmux-256color %s --drive C=%s 2>%s; echo $? > %s; sleep 60' % (
            shlex.quote(self.args.qx), shlex.quote(os.path.join(self.work, 'c')), shlex.quote(err), shlex.quote(rc))
        r = self.tmux('new-session', '-d', '-s', 'station', '-x', '80', '-y', '50', command)
        if r.returncode != 0:
            raise Failure('tmux: %s' % r.stderr.decode(errors='replace'))
        self.started = True

    def stop(self):
        if self.started:
            self.tmux('kill-server')
            self.started = False

    def keys(self, *keys):
        self.tmux('send-keys', '-t', 'station', *keys)

    def type(self, text):
        self.tmux('send-keys', '-t', 'station', '-l', text)

    def sample(self):
        # Four looks a second: the monitor at 1200 bit/s cannot scroll a line away meanwhile, and a small
        # machine is not kept busy starting tmux clients.
        if time.monotonic() - self.sampled < 0.25:
            return self.screen
        self.sampled = time.monotonic()
        r = self.tmux('capture-pane', '-p', '-t', 'station')
        if r.returncode != 0:
            return self.screen
        self.screen = r.stdout.decode('utf-8', errors='replace')
        window = self.monitor_window()
        if window and (not self.monitor or self.monitor[-1] != window):
            self.monitor.append(window)
        return self.screen

    def lines(self):
        return self.screen.split('\n')

    def monitor_window(self):
        """The text lines of the monitor window, without its frame."""
        rows = self.lines()
        top = next((i for i, l in enumerate(rows) if 'Monitor 1' in l and l.startswith('┌')), None)
        if top is None:
            return []
        out = []
        for l in rows[top + 1:]:
            if not l.startswith('│'):
                break
            out.append(l[1:79].rstrip())
        while out and not out[-1]:
            out.pop()
        return out

    def channel_lines(self):
        """The text lines of the channel window (the upper one), without its frame."""
        return [l[1:71].rstrip() for l in self.lines() if l.startswith('║')]

    def title(self):
        return next((l for l in self.lines() if l.startswith('╔')), '')

    def channel_bar(self):
        # The bar is the row of channel cells with its dotted separators.
        return next((l for l in self.lines() if re.search(r'│\S*·*│\S*·*│', l) and '·' in l), '')

    def exit_code(self):
        try:
            with open(os.path.join(self.work, 'rc')) as f:
                return f.read().strip()
        except OSError:
            return None

    def stderr(self):
        try:
            with open(os.path.join(self.work, 'err'), 'rb') as f:
                return f.read()
        except OSError:
            return b''

    def report(self):
        return '\n---- station screen ----\n%s\n---- station stderr ----\n%s\n' % (
            self.screen, self.stderr().decode(errors='replace')[-3000:])


def station_wait(rig, what, predicate, timeout):
    """Waits for the station's screen, the far side's frames read meanwhile."""
    far = rig.far
    deadline = time.monotonic() + timeout
    while True:
        far.pump(0)     # samples the pane too
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure('timed out waiting for ' + what)
        far.pump(0.2)


def on_screen(rig, what, text, timeout=60, where=None):
    st = rig.station
    station_wait(rig, '%s (%r)' % (what, text), lambda: any(text in l for l in (where or st.lines)()), timeout)


def far_received(far, frm, to):
    return b''.join(f[3] for f in far.of('D') if f[1] == frm and f[2] == to)


def expect_far_line(rig, frm, to, want, timeout=60):
    far = rig.far
    station_wait(rig, '%r at %s' % (want, to), lambda: len(far_received(far, frm, to)) >= len(want), timeout)
    got = far_received(far, frm, to)
    if got != want:
        raise Failure('%s got %r from %s, wanted %r' % (to, got, frm, want))


def expect_far_text(rig, frm, to, want, timeout=60):
    """The far side's received text holds `want` (the mailbox says more than one line)."""
    far = rig.far
    station_wait(rig, '%r at %s' % (want, to), lambda: want in far_received(far, frm, to), timeout)


def file_bytes(size, seed):
    """Repeatable bytes of every value, for a file that crosses the air."""
    out, x = bytearray(), seed
    for _ in range(size):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(x >> 24)
    return bytes(out)


def far_upload(rig, name, data):
    """The far side offers a file with #BIN#, sends it after #OK#; it lands byte-exact in the file area."""
    far, st = rig.far, rig.station
    mark = len(far_received(far, EMU, FAR))
    far.send('D', FAR, EMU, b'#BIN#%d#$5A2C6B20?#%s\r' % (len(data), name), pid=0xF0)
    station_wait(rig, '#OK# for the upload', lambda: b'#OK#' in far_received(far, EMU, FAR)[mark:], 90)
    for i in range(0, len(data), 200):
        far.send('D', FAR, EMU, data[i:i + 200], pid=0xF0)
    path = os.path.join(st.dir, 'REM', name.decode())
    station_wait(rig, 'the upload in the file area',
                 lambda: os.path.exists(path) and os.path.getsize(path) >= len(data), 400)
    expect_far_text(rig, EMU, FAR, b'File received', 60)
    with open(path, 'rb') as f:
        if f.read() != data:
            raise Failure('the uploaded file differs from what the far side sent')


def far_download(rig, name, data):
    """The far side asks for a file, answers the header with #OK# and gets it byte-exact."""
    far = rig.far
    mark = len(far_received(far, EMU, FAR))
    far.send('D', FAR, EMU, b'G %s\r' % name, pid=0xF0)
    header = lambda: re.search(rb'#BIN#(\d+)#[^\r]*\r', far_received(far, EMU, FAR)[mark:])
    station_wait(rig, 'the #BIN# header of the download', header, 90)
    size = int(header().group(1))
    if size != len(data):
        raise Failure('the header offers %d bytes, the file has %d' % (size, len(data)))
    start = mark + header().end()
    far.send('D', FAR, EMU, b'#OK#\r', pid=0xF0)
    station_wait(rig, 'the download at the far side', lambda: len(far_received(far, EMU, FAR)) - start >= size, 400)
    got = far_received(far, EMU, FAR)[start:start + size]
    if got != data:
        raise Failure('the downloaded file differs from the one in the file area')
    expect_far_text(rig, EMU, FAR, b'File sent.', 60)


def operator_command(rig, command):
    """Esc, then the TNC command and Enter, as the operator types it."""
    st = rig.station
    st.keys('Escape')
    # A lone Esc: the next key must not come before the station has taken it, or the two read as Alt.
    station_wait(rig, 'the command mark', lambda: any(l.rstrip() == 'Σ' for l in st.lines()), 30)
    st.type(command)
    st.keys('Enter')


def case_station(rig):
    """The station program itself on modem A: a call from the far side to its mailbox, a call out, Alt-X."""
    args = rig.args
    if not args.qx or not args.template:
        raise Failure('the station case needs --qx and --template')
    st = rig.station = Station(args)
    st.configure(EMU, KISS_A)
    far = rig.far = Far(AGW_B)
    far.register(FAR)
    far.register(FAR2)
    far.watch = st.sample
    down = file_bytes(10240, 7)
    os.makedirs(os.path.join(st.dir, 'REM'), exist_ok=True)
    with open(os.path.join(st.dir, 'REM', 'DOWN.BIN'), 'wb') as f:
        f.write(down)
    st.start()
    # A sanitizer build on a loaded machine starts slowly.
    on_screen(rig, 'the main screen with the first poll pass', 'station ready', 120)
    station_wait(rig, 'the station\'s KISS connection to modem A', rig.kiss_clients, 30)
    on_screen(rig, 'the monitor window', 'Monitor 1 2m %s>CQ' % EMU)

    # The far side calls: channel 1, its title and the channel bar.
    connect_from_far(rig)
    on_screen(rig, 'the connect in the channel window', '(1) CONNECTED to ' + FAR, where=st.channel_lines)
    on_screen(rig, 'the title after the connect', '╡1 Connected', 30, where=lambda: [st.title()])
    station_wait(rig, 'the channel bar after the connect', lambda: st.channel_bar().startswith(FAR), 30)
    # The mailbox greets the new caller by its call and takes its name.
    expect_far_text(rig, EMU, FAR, b'Welcome to %s, %s' % (EMU.encode(), FAR.encode()))
    expect_far_text(rig, EMU, FAR, b'%s> ' % EMU.encode())
    far.send('D', FAR, EMU, b'N Dora\r', pid=0xF0)
    expect_far_text(rig, EMU, FAR, b'Thank you, Dora. %s will remember you.' % EMU.encode())
    far_lines = [b'First line from direwolf\r', b'Gr\x81\xe1e aus dem Funknetz\r']   # CP437 bytes on the air
    for line in far_lines:
        far.send('D', FAR, EMU, line, pid=0xF0)
    on_screen(rig, 'the far side\'s first line', 'First line from direwolf', where=st.channel_lines)
    on_screen(rig, 'the far side\'s second line', 'Grüße aus dem Funknetz', where=st.channel_lines)
    expect_far_text(rig, EMU, FAR, b'Unknown command FIRST.')

    st.type('Hello from the station, 73!')
    st.keys('Enter')
    expect_far_text(rig, EMU, FAR, b'Hello from the station, 73!\r')

    # A file both ways, 10 kB of every byte value.
    far_upload(rig, b'UP.BIN', file_bytes(10240, 3))
    far_download(rig, b'DOWN.BIN', down)

    # The operator calls a second station on channel 2 with a TNC command line.
    st.keys('F2')
    on_screen(rig, 'channel 2 in the window', '╡2 Disconn', 30, where=lambda: [st.title()])
    for attempt in range(3):
        seen = len([l for l in st.channel_lines() if l.startswith('(2) ')])
        operator_command(rig, 'C ' + FAR2)
        text = station_wait(rig, 'the connect to ' + FAR2,
                            lambda: next((l for l in [l for l in st.channel_lines() if l.startswith('(2) ')][seen:]
                                          if 'CONNECTED to' in l or 'FAILURE' in l or 'BUSY' in l), None), 120)
        if 'CONNECTED to' in text:
            break
        log('operator connect attempt %d: %s' % (attempt + 1, text))
    else:
        raise Failure('no connect to %s after 3 tries' % FAR2)
    if text != '(2) CONNECTED to ' + FAR2:
        raise Failure('connect text %r' % text)
    station_wait(rig, 'the far side\'s report of the call',
                 lambda: [f for f in far.of('C') if f[1] == EMU and f[2] == FAR2], 30)
    on_screen(rig, 'the title of channel 2', '╡2 Connected', 30, where=lambda: [st.title()])
    st.type('Line to the second station')
    st.keys('Enter')
    expect_far_line(rig, EMU, FAR2, b'Line to the second station\r')
    far.send('D', FAR2, EMU, b'Answer from the second station\r', pid=0xF0)
    on_screen(rig, 'the second station\'s answer', 'Answer from the second station', where=st.channel_lines)
    operator_command(rig, 'D')
    on_screen(rig, 'the disconnect of channel 2', '(2) DISCONNECTED fm ' + FAR2, 90, where=st.channel_lines)
    station_wait(rig, 'the far side\'s report of the disconnect',
                 lambda: [f for f in far.of('d') if f[1] == EMU and f[2] == FAR2], 60)

    # Back on channel 1, the far side ends the first link.
    st.keys('F1')
    on_screen(rig, 'channel 1 in the window', '╡1 Connected', 30, where=lambda: [st.title()])
    far.send('d', FAR, EMU)
    on_screen(rig, 'the disconnect of channel 1', '(1) DISCONNECTED fm ' + FAR, 90, where=st.channel_lines)
    # The station's UA reached the far side: the link is down at both ends.
    station_wait(rig, 'the far side\'s report of its disconnect',
                 lambda: [f for f in far.of('d') if f[1] == EMU and f[2] == FAR], 60)
    on_screen(rig, 'the title after the disconnect', '╡1 Disconn', 30, where=lambda: [st.title()])
    station_wait(rig, 'the channel bar after the disconnect', lambda: not st.channel_bar().startswith(FAR), 30)

    check_station_monitor(st)

    st.keys('M-x')
    station_wait(rig, 'the end of the station', lambda: st.exit_code() is not None, 120)
    if st.exit_code() != '0':
        raise Failure('exit code %s after Alt-X' % st.exit_code())
    if st.stderr():
        raise Failure('the station wrote to stderr: %r' % st.stderr()[:500])
    with open(os.path.join(st.dir, 'CONFIG.INI'), 'rb') as f:
        if f.read() != st.config:
            raise Failure('CONFIG.INI changed')
    # The caller's name, told to the mailbox, is in its user file.
    with open(os.path.join(st.dir, 'USERS', FAR + '.ini'), 'rb') as f:
        if b'name=Dora\r\n' not in f.read():
            raise Failure('the far side\'s user file holds no name=Dora')
    # The layout was written back (its backup is the one before), unchanged.
    for name in ('DEFAULT.scr', 'DEFAULT.bak'):
        with open(os.path.join(st.dir, name), 'rb') as f:
            if f.read() != st.layout:
                raise Failure('%s is not the layout of the start' % name)


def check_station_monitor(st):
    """The far side's frames in the monitor window, each header well formed, information under its header."""
    seen = []
    for window in st.monitor:
        for line in window:
            if line.startswith('fm ') and line not in seen:
                seen.append(line)
    for line in seen:
        log('monitor', line)
    # A header whose information part decodes (the monitor's D flag) ends
    # with the saving; a binary frame that begins with 255 reads as plain.
    header = re.compile(r'^fm [A-Z0-9]{1,6}(-\d+)? to [A-Z0-9]{1,6}(-\d+)?( via .*)? ctl '
                        r'(I\d\d|RR\d|RNR\d|REJ\d|SABME?|DISC|DM|UA|FRMR|UI|XID|TEST)[\^v+\-]( pid [0-9A-F]{2})?'
                        r'( COMP:-?\d+%)?$')
    bad = [line for line in seen if not header.search(line)]
    if bad:
        raise Failure('bad monitor headers: %r' % bad)
    for pattern in (r'^fm N0BBB to N0CCC ctl SABM\+$', r'^fm N0BBB to N0CCC ctl DISC\+$',
                    r'^fm N0DDD to N0CCC ctl UA-$'):
        if not any(re.search(pattern, line) for line in seen):
            raise Failure('no monitor line /%s/' % pattern)
    # Information frames: the text on the line under its header.
    for frm, text in ((FAR, 'First line from direwolf'), (FAR, 'Grüße aus dem Funknetz'),
                      (FAR2, 'Answer from the second station')):
        rx = re.compile(r'^fm %s to %s ctl I\d\d[\^+] pid F0$' % (frm, EMU))
        if not any(rx.search(w[i]) and w[i + 1] == text for w in st.monitor for i in range(len(w) - 1)):
            raise Failure('no monitor information %r under an I frame header of %s' % (text, frm))


case_station.pair_only = True


def decode_ax25(b):
    def call(a):
        c = bytes(x >> 1 for x in a[:6]).decode('latin-1').strip()
        ssid = (a[6] >> 1) & 15
        return c + ('-%d' % ssid if ssid else '')
    if len(b) < 15:
        return None
    out = {'dst': call(b[0:7]), 'src': call(b[7:14]), 'via': [], 'repeated': []}
    pos, last = 14, b[13] & 1
    while not last and pos + 7 <= len(b):
        out['via'].append(call(b[pos:pos + 7]))
        out['repeated'].append(bool(b[pos + 6] & 0x80))
        last = b[pos + 6] & 1
        pos += 7
    if pos + 1 > len(b):
        return None
    # S and most U frames end with the control field.
    out['ctl'], out['pid'], out['info'] = b[pos], (b[pos + 1] if pos + 1 < len(b) else None), b[pos + 2:]
    return out


CASES = {'outgoing': case_outgoing, 'incoming': case_incoming, 'monitor': case_monitor, 'unproto': case_unproto,
         'busy': case_busy, 'station': case_station}


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--tncemu', help='the standalone emulator (every case but station)')
    p.add_argument('--qx', help='the station program (case station)')
    p.add_argument('--template', help='the station template directory of the build (case station)')
    p.add_argument('--tools', required=True)
    p.add_argument('--work', required=True)
    p.add_argument('--limit', type=int, default=240, help='seconds before the case gives up')
    p.add_argument('case', choices=sorted(CASES))
    args = p.parse_args()
    if not os.path.exists(os.path.join(args.tools, 'direwolf-pair.sh')):
        print('FAIL: no direwolf-pair.sh in %s (set QX_INTEROP_TOOLS)' % args.tools)
        return 1
    os.makedirs(args.work, exist_ok=True)

    def give_up(signum, _frame):
        raise Failure('case stopped by signal %d' % signum)
    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(args.limit)
    rig = Rig(args)
    start = time.monotonic()
    try:
        case = CASES[args.case]
        if getattr(case, 'pair_only', False):
            rig.start_pair()
        else:
            if not args.tncemu:
                raise Failure('the case needs --tncemu')
            rig.start()
        case(rig)
        log('PASS %s in %.0f s' % (args.case, time.monotonic() - start))
        return 0
    except Skip as e:
        print('SKIP: %s' % e)
        return SKIP
    except Failure as e:
        log('FAIL %s: %s' % (args.case, e))
        print(rig.modem_logs())
        return 1
    finally:
        signal.alarm(0)
        rig.stop()


if __name__ == '__main__':
    sys.exit(main())
