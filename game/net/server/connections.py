"""The game server's stream connections on one event loop: a listener that survives running out of
descriptors and caps the connections in all and by address (the addresses of the configured
prefix counting as one), a newcomer past a cap taking the place of the quietest connection under
it (one whose session may not stay quiet first), packets cut from each connection's bytes and
handed on in order, a connection closed once it has gone --idle-seconds without a whole packet
(silent, or stopped inside one; on a port whose protocol has no keep-alive, a session that may stay
quiet, as a logged-in one, only inside one, or after --quiet-seconds, the system's keep-alive
probes finding a peer gone), and for each connection its outgoing bytes bounded, so that a client
which never reads holds up nobody but itself and is dropped once they are full."""
import asyncio
import collections
import errno
import ipaddress
import socket

import wire

# Accept errors that pass: out of descriptors or memory, or a peer gone before it was accepted.
PASSING = {errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM, errno.ECONNABORTED, errno.EPROTO, errno.EPERM}
FIRST_PAUSE, LONGEST_PAUSE = 0.01, 0.5
# The most connections taken at one readiness of a listener, so that a flood still lets others run.
ACCEPTS_AT_ONCE = 64


class Limits:
    def __init__(
        self, connections=1000, per_address=800, idle_seconds=60.0, queued_bytes=1 << 20, prefix=32, quiet_seconds=600.0
    ):
        self.connections, self.per_address = connections, per_address
        self.idle_seconds, self.queued_bytes, self.prefix = idle_seconds, queued_bytes, prefix
        self.quiet_seconds = quiet_seconds


def address_group(address, prefix):
    """What the per-address cap counts a peer under: its network of that prefix. A loopback address
    is one too: were the range one, a flood from this machine would shut out its own players."""
    ip = ipaddress.ip_address(address)
    return str(ipaddress.ip_network("%s/%d" % (ip, min(prefix, ip.max_prefixlen)), strict=False))


class Outbox:
    """A connection's packets on their way to the peer, at most a number of bytes unsent."""

    def __init__(self, transport, limit, dropped):
        self.transport, self.limit, self.dropped = transport, limit, dropped

    def put(self, data):
        """False when the connection has ended and the data never went out."""
        if self.transport.is_closing():
            return False
        self.transport.write(data)
        unsent = self.transport.get_write_buffer_size()
        if unsent > self.limit:
            self.dropped("%d bytes of its answers lie unread" % unsent)
        return True

    def close(self):
        """Ends the connection once what it was sent has gone."""
        self.transport.close()


class Stream(asyncio.Protocol):
    """One accepted connection: its packets, in order, to the conversation's receiver."""

    def __init__(self, connections, address, group, conversation, known, quiet):
        self.connections, self.address, self.group = connections, address, group
        self.opened, self.received, self.ended = conversation
        self.buffer = bytearray()
        # Whether the session has logged in, and whether its protocol lets a logged-in one go quiet.
        self.known, self.quiet = known, quiet
        self.session = self.transport = None
        # Put out for a newcomer, its place already given up.
        self.evicted = False

    def connection_made(self, transport):
        self.transport = transport
        self.since = self.connections.loop.time()
        self.connections.open.add(self)
        self.session = self.opened(Outbox(transport, self.connections.limits.queued_bytes, self.drop), self.address)

    def drop(self, reason):
        self.connections.log("a connection from %s dropped: %s" % (self.address, reason))
        self.transport.abort()

    def data_received(self, data):
        if self.waiting():
            # A quiet session's next packet: its stall counts from its first byte.
            self.since = self.connections.loop.time()
        self.buffer += data
        while len(self.buffer) >= wire.HEADER and not self.transport.is_closing():
            length, _, _, ident, room, digest, reserved = wire.parse_header(bytes(self.buffer[: wire.HEADER]))
            if reserved or length < wire.HEADER:
                self.transport.close()
                return
            if len(self.buffer) < length:
                return
            payload = bytes(self.buffer[wire.HEADER : length])
            del self.buffer[:length]
            if wire.payload_hash(payload) != digest:
                self.transport.close()
                return
            self.since = self.connections.loop.time()
            self.received(self.session, ident, room, payload)

    def may_wait(self):
        """Whether the session may stay quiet between packets."""
        return self.quiet and self.known(self.session)

    def waiting(self):
        """Quiet between packets, as its session may be."""
        return not self.buffer and self.may_wait()

    def eof_received(self):
        return False

    def connection_lost(self, error):
        self.connections.open.discard(self)
        if not self.evicted:
            self.connections.release(self.group)
        if self.session is not None:
            self.ended(self.session)


class Connections:
    """The open stream connections of every port, counted against the limits, on the running loop."""

    def __init__(self, limits, log):
        self.limits, self.log = limits, log
        self.count = 0
        self.by_group = collections.Counter()
        self.open = set()
        # The connections being set up, held until they are.
        self.attaching = set()
        self.loop = None
        self.sweeping = None

    def listen(self, port, conversation, known, quiet=False):
        """A port whose connections are each given the conversation: (opened(outbox, address) -> session,
        received(session, identifier, room, payload), ended(session)); known(session) tells whether
        the session has logged in, which a newcomer past a cap puts out last; quiet, when its
        protocol has no keep-alive, so that a logged-in session may wait between packets (up to
        the quiet limit)."""
        self.loop = asyncio.get_running_loop()
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", port))
        listener.listen(128)
        listener.setblocking(False)
        self.loop.add_reader(listener, self.accept, listener, (conversation, known, quiet), FIRST_PAUSE)
        if self.sweeping is None:
            self.sweep()
        return listener.getsockname()[1]

    def accept(self, listener, served, pause):
        for _ in range(ACCEPTS_AT_ONCE):
            try:
                sock, peer = listener.accept()
            except BlockingIOError:
                return
            except OSError as error:
                if error.errno not in PASSING:
                    self.loop.remove_reader(listener)
                    return
                if pause == FIRST_PAUSE:
                    self.log("accepting paused: %s" % error.strerror)
                # Listening again later, each pause longer while the descriptors stay short.
                self.loop.remove_reader(listener)
                self.loop.call_later(
                    pause, self.loop.add_reader, listener, self.accept, listener, served, min(LONGEST_PAUSE, pause * 2)
                )
                return
            if pause != FIRST_PAUSE:
                self.loop.remove_reader(listener)
                self.loop.add_reader(listener, self.accept, listener, served, FIRST_PAUSE)
                pause = FIRST_PAUSE
            self.take(sock, peer[0], served)

    def take(self, sock, address, served):
        """The accepted connection, served the (conversation, known, quiet) of its port."""
        group = address_group(address, self.limits.prefix)
        if not self.admit(address, group):
            sock.close()
            return
        attaching = self.loop.create_task(self.attach(sock, address, group, *served))
        self.attaching.add(attaching)
        attaching.add_done_callback(self.attaching.discard)

    async def attach(self, sock, address, group, conversation, known, quiet):
        try:
            sock.setblocking(False)
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            if quiet:
                self.probe(sock)
            await self.loop.connect_accepted_socket(
                lambda: Stream(self, address, group, conversation, known, quiet), sock
            )
        except (OSError, RuntimeError) as error:
            self.log("a connection from %s refused: %s" % (address, error))
            self.release(group)
            sock.close()

    def probe(self, sock):
        """The system's keep-alive probes on a quiet connection: a peer gone without a word is found
        after about twice the idle time."""
        idle = max(1, int(self.limits.idle_seconds))
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_KEEPALIVE, 1)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_KEEPIDLE, idle)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_KEEPINTVL, max(1, idle // 4))
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_KEEPCNT, 4)

    def admit(self, address, group):
        """Whether the newcomer is taken: past a cap, in the place of the quietest connection under it."""
        if self.count >= self.limits.connections and not self.evict(self.open, "%d are open" % self.count):
            self.log("a connection from %s refused: %d are open" % (address, self.count))
            return False
        if self.by_group[group] >= self.limits.per_address and not self.evict(
            [s for s in self.open if s.group == group], "%s has %d open" % (group, self.by_group[group])
        ):
            self.log("a connection from %s refused: %s has %d open" % (address, group, self.by_group[group]))
            return False
        self.count += 1
        self.by_group[group] += 1
        return True

    def evict(self, streams, full):
        """Closes the quietest of the connections for a newcomer, one not logged in before one that
        is; False when there is none."""
        candidates = [s for s in streams if not s.evicted]
        if not candidates:
            return False
        quietest = min(candidates, key=lambda s: (s.known(s.session), s.since))
        self.log("a connection from %s closed for a newcomer: %s" % (quietest.address, full))
        quietest.evicted = True
        self.open.discard(quietest)
        self.release(quietest.group)
        quietest.transport.abort()
        return True

    def release(self, group):
        self.count -= 1
        self.by_group[group] -= 1
        if not self.by_group[group]:
            del self.by_group[group]

    def sweep(self):
        """Closes each connection that went the idle time without a whole packet (a session that may
        stay quiet, the quiet time); looks again in a while, often enough that none outstays it by
        more than a quarter."""
        now = self.loop.time()
        limits = self.limits
        for stream in [
            s for s in self.open if now - s.since > (limits.quiet_seconds if s.waiting() else limits.idle_seconds)
        ]:
            self.log("a connection from %s closed: it was idle for %g seconds" % (stream.address, now - stream.since))
            stream.transport.abort()
        self.sweeping = self.loop.call_later(min(1.0, self.limits.idle_seconds / 4), self.sweep)

    async def until_unused(self, seconds):
        """Returns once no connection has been open for that long."""
        unused_since = None
        while True:
            now = self.loop.time()
            if self.count:
                unused_since = None
            elif unused_since is None:
                unused_since = now
            elif now - unused_since >= seconds:
                return
            await asyncio.sleep(min(0.2, seconds))
