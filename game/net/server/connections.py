"""The game server's stream connections: a listener that survives running out of descriptors and
caps the connections in all and by address, a reader that closes a connection which stalls
before its first packet or inside one, and for each connection its own bounded queue of outgoing
packets written by a thread of its own, so that a client which never reads holds up nobody but
itself and is dropped once its queue is full."""
import collections
import errno
import select
import socket
import threading
import time

import wire

# Accept errors that pass: out of descriptors or memory, or a peer gone before it was accepted.
PASSING = {errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM, errno.ECONNABORTED, errno.EPROTO, errno.EPERM}
FIRST_PAUSE, LONGEST_PAUSE = 0.01, 0.5


class Limits:
    def __init__(self, connections=1000, per_address=800, idle_seconds=10.0, queued_bytes=1 << 20):
        self.connections, self.per_address = connections, per_address
        self.idle_seconds, self.queued_bytes = idle_seconds, queued_bytes


class Stalled(Exception):
    pass


class Outbox:
    """Packets waiting for the peer, at most a number of bytes; a thread of its own writes them."""

    def __init__(self, sock, limit, dropped):
        self.sock, self.limit, self.dropped = sock, limit, dropped
        self.packets, self.size, self.closed = collections.deque(), 0, False
        self.ready = threading.Condition()
        self.writer = threading.Thread(target=self.write, daemon=True)
        self.writer.start()

    def put(self, data):
        with self.ready:
            if self.closed:
                return
            if self.size + len(data) > self.limit:
                self.closed = True
                self.ready.notify()
                self.dropped("%d bytes of its answers lie unread" % self.size)
                return
            self.packets.append(data)
            self.size += len(data)
            self.ready.notify()

    def write(self):
        while True:
            with self.ready:
                while not self.packets and not self.closed:
                    self.ready.wait()
                if self.closed:
                    break
                data = self.packets.popleft()
                self.size -= len(data)
            try:
                self.sock.sendall(data)
            except OSError:
                break
        with self.ready:
            self.closed = True
        shut(self.sock)

    def close(self):
        with self.ready:
            self.closed = True
            self.ready.notify()
        self.writer.join(5)


def shut(sock):
    """Ends both directions, which wakes the connection's reader and writer."""
    try:
        sock.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


def read_exactly(sock, count, deadline):
    data = b""
    while len(data) < count:
        if deadline is not None:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([sock], [], [], left)[0]:
                raise Stalled()
        chunk = sock.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def read_packet(sock, seconds, waiting):
    """The next (identifier, room, payload); None at the stream's end or a malformed packet. Once a
    packet has begun it must be whole within the seconds; so must the first one, when waiting."""
    first = read_exactly(sock, 1, time.monotonic() + seconds if waiting else None)
    if first is None:
        return None
    deadline = time.monotonic() + seconds
    rest = read_exactly(sock, wire.HEADER - 1, deadline)
    if rest is None:
        return None
    length, _, _, ident, room, digest, reserved = wire.parse_header(first + rest)
    if reserved or length < wire.HEADER:
        return None
    payload = read_exactly(sock, length - wire.HEADER, deadline)
    if payload is None or wire.payload_hash(payload) != digest:
        return None
    return ident, room, payload


class Connections:
    """The open stream connections of every port, counted against the limits."""

    def __init__(self, limits, log):
        self.limits, self.log = limits, log
        self.count = 0
        self.by_address = collections.Counter()
        self.lock = threading.Lock()

    def listen(self, port, serve):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", port))
        listener.listen(128)
        threading.Thread(target=self.accept, args=(listener, serve), daemon=True).start()
        return listener.getsockname()[1]

    def accept(self, listener, serve):
        pause = FIRST_PAUSE
        while True:
            try:
                sock, peer = listener.accept()
            except OSError as error:
                if error.errno not in PASSING:
                    return
                if pause == FIRST_PAUSE:
                    self.log("accepting paused: %s" % error.strerror)
                time.sleep(pause)
                pause = min(LONGEST_PAUSE, pause * 2)
                continue
            pause = FIRST_PAUSE
            if not self.admit(peer[0]):
                sock.close()
                continue
            try:
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                threading.Thread(target=self.run, args=(sock, peer[0], serve), daemon=True).start()
            except (OSError, RuntimeError) as error:
                self.log("a connection from %s refused: %s" % (peer[0], error))
                self.release(peer[0])
                sock.close()

    def admit(self, address):
        with self.lock:
            if self.count >= self.limits.connections:
                self.log("a connection from %s refused: %d are open" % (address, self.count))
                return False
            if self.by_address[address] >= self.limits.per_address:
                self.log("a connection from %s refused: it has %d open" % (address, self.by_address[address]))
                return False
            self.count += 1
            self.by_address[address] += 1
            return True

    def release(self, address):
        with self.lock:
            self.count -= 1
            self.by_address[address] -= 1
            if not self.by_address[address]:
                del self.by_address[address]

    def wait_until_unused(self, seconds):
        """Returns once no connection has been open for that long."""
        unused_since = None
        while True:
            with self.lock:
                open_now = self.count
            now = time.monotonic()
            if open_now:
                unused_since = None
            elif unused_since is None:
                unused_since = now
            elif now - unused_since >= seconds:
                return
            time.sleep(min(0.2, seconds))

    def run(self, sock, address, serve):
        def dropped(reason):
            self.log("a connection from %s dropped: %s" % (address, reason))
            shut(sock)
        outbox = Outbox(sock, self.limits.queued_bytes, dropped)
        try:
            serve(sock, outbox, lambda waiting: read_packet(sock, self.limits.idle_seconds, waiting))
        except Stalled:
            self.log("a connection from %s closed: it stalled" % address)
        except OSError:
            pass
        finally:
            outbox.close()
            shut(sock)
            sock.close()
            self.release(address)
