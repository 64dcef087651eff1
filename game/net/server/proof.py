"""The proof a device gives at the account server's login: the time of the login in milliseconds
and an HMAC-SHA256 of the device and that time under the user key, the secret the device was bound
to at its first login. The key itself never travels there, and a proof is good once: each device's
next proof must be later than the last one taken, and near the server's own clock."""
import hashlib
import hmac

# How far a proof's time may lie from the server's clock.
WINDOW_MS = 300000


def session_proof(user_key, device, at_ms):
    """The proof as the game writes it: "<milliseconds>:<hex digest>"."""
    message = "morvask session\n%s\n%d" % (device, at_ms)
    digest = hmac.new(user_key.encode("utf-8"), message.encode("utf-8"), hashlib.sha256).hexdigest()
    return "%d:%s" % (at_ms, digest)


def proven_at(text, user_key, device, now_ms, last_ms):
    """The proof's time when it is the device's, near now and later than the last one taken; None
    otherwise."""
    at, _, digest = (text or "").partition(":")
    if not at.isdigit() or len(at) > 15 or len(digest) != 64:
        return None
    at_ms = int(at)
    if abs(at_ms - now_ms) > WINDOW_MS or at_ms <= last_ms:
        return None
    if not hmac.compare_digest(session_proof(user_key, device, at_ms), text):
        return None
    return at_ms
