"""The proof a device gives at the account server's login: the time of the login in milliseconds
and an HMAC-SHA256 of the device and that time under the user key, the secret the device was bound
to at its first login. The key itself never travels there, and a proof is good once: the device's
proofs taken lately are kept, and one of them again is refused, as is one far from the server's
clock either way. A proof earlier than the last one taken is let in, so that a device whose clock
ran ahead and was set back logs in with its current proof."""
import hashlib
import hmac

# How far a proof's time may lie from the server's clock, ahead or behind.
WINDOW_MS = 300000
# The most proofs of a device kept as taken; every proof no later than the latest one let go (at
# most, the oldest past the window) is refused.
KEPT = 16


def session_proof(user_key, device, at_ms):
    """The proof as the game writes it: "<milliseconds>:<hex digest>"."""
    message = "morvask session\n%s\n%d" % (device, at_ms)
    digest = hmac.new(user_key.encode("utf-8"), message.encode("utf-8"), hashlib.sha256).hexdigest()
    return "%d:%s" % (at_ms, digest)


def taken(row):
    """The times of the device's proofs kept as taken; an older store kept only its last one."""
    last = row.get("proven_at")
    return row.get("proofs", []) + ([last] if last is not None else [])


def proven_at(text, user_key, device, now_ms, row):
    """The proof's time when it is the device's, near now and not taken before; None otherwise.
    The row is the device's stored row, or an empty one for a device not yet stored."""
    at, _, digest = (text or "").partition(":")
    if not at.isdigit() or len(at) > 15 or len(digest) != 64:
        return None
    at_ms = int(at)
    if abs(at_ms - now_ms) > WINDOW_MS or at_ms <= row.get("proof_floor", 0) or at_ms in taken(row):
        return None
    if not hmac.compare_digest(session_proof(user_key, device, at_ms), text):
        return None
    return at_ms


def take(row, at_ms, now_ms):
    """Keeps the proof as taken in the device's row, with those still near the clock."""
    kept = sorted(taken(row) + [at_ms])
    while kept and (len(kept) > KEPT or kept[0] < now_ms - WINDOW_MS):
        row["proof_floor"] = max(row.get("proof_floor", 0), kept.pop(0))
    row["proofs"] = kept
    row.pop("proven_at", None)
