#!/usr/bin/env python3
"""Interoperation of the emulator with another AX.25 implementation over a real AFSK 1200 path.

tncemu runs with a KISS TCP radio side to soundcard modem A of a direwolf pair; its host-mode side
is driven over its pseudo-terminal as a station would drive it. The far station is direwolf's own
connected mode, driven through modem B's AGW port.

    interop_test.py --tncemu PATH --tools DIR --work DIR CASE

Exit code 0 passed, 1 failed, 77 skipped (direwolf missing and not installable).
"""
import argparse
import os
import re
import select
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

    def pair(self, cmd):
        # The modems stay behind with the script's output: a file, not a pipe that would never end.
        out = os.path.join(self.args.work, 'pair-%s.log' % cmd)
        with open(out, 'w') as f:
            subprocess.run([os.path.join(self.args.tools, 'direwolf-pair.sh'), self.pair_dir, cmd],
                           stdout=f, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=300)
        with open(out, errors='replace') as f:
            return f.read()

    def start(self):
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
            raise Skip()
        # The script gives the modems five seconds; a loaded machine may need more.
        deadline = time.monotonic() + 30
        while self.modem_text().count('Ready to accept') < 4:
            if time.monotonic() > deadline:
                raise Failure('the direwolf pair did not start:\n' + r + self.modem_logs())
            time.sleep(0.2)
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
        return out

    def stop(self):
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
    pass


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
                    r'(I\d\d|RR\d|RNR\d|REJ\d|SABME?|DISC|DM|UA|FRMR|UI|XID|TEST)[\^v+\-]( pid [0-9A-F]{2})?$')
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
         'busy': case_busy}


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--tncemu', required=True)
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
        rig.start()
        CASES[args.case](rig)
        log('PASS %s in %.0f s' % (args.case, time.monotonic() - start))
        return 0
    except Skip:
        print('SKIP: direwolf is not installed and could not be installed (apt-get install direwolf)')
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
