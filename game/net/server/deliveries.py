"""What the account server hands over for a payment or a claim (a purchase's goods, a claimed
gift, an enchant, a composition, tower keys), each once. The delivery is stored with the payment
in the request's transaction, its number rides on the answer, and it stays until the device
acknowledges it with a delivered record (a pending record, uploaded as the others are), which the
device saves together with what it was given. Goods still unacknowledged at a later connection's
login or character report come again in the gift list under the delivery's number; a charge for
what only the answer carried (an enchant, a composition, tower keys) is paid back then only when
the answer never went out (its connection had ended): one that did may have been taken. A gift
list carries what fits one packet, the rest coming in later lists as the device takes them.
A request the device sends again with the same request time is answered as the first time and
charged nothing."""
import base64

import store
import wire

# The answer field that carries the delivery's number, by answer identifier.
NUMBER_FIELDS = {35: "Field7", 65: "Field1", 67: "Field1", 90: "Field2", 94: "Field1"}
DELIVERED_RECORD = 2
# The gift text of goods handed over again.
UNDELIVERED_MESSAGE = "shop_received_msg"


class Deliveries:
    def __init__(self, server):
        self.server = server

    def number(self, device):
        """A number no gift nor delivery of the device has held."""
        number = device["next_gift"]
        device["next_gift"] = number + 1
        return number

    def hand_over(self, session, device, ident, answer, number=None, goods=None, refund=0, request=None, message=None):
        """Stores the delivery with the payment the request made and sends its answer, which names it."""
        number = self.number(device) if number is None else number
        setattr(answer, NUMBER_FIELDS[ident], number)
        entry = {
            "number": number,
            "connection": session["token"],
            "ident": ident,
            "answer": base64.b64encode(answer.SerializePartialToString()).decode("ascii"),
        }
        if goods is not None:
            entry["goods"] = goods
        if refund:
            entry["refund"] = refund
        if request:
            entry["request"] = request
        if message:
            entry["message"] = message
        device.setdefault("deliveries", []).append(entry)
        self.server.send(session, ident, answer)

    def answered_again(self, session, device, request):
        """True when the request was answered before and is not acknowledged: its answer goes again."""
        entry = next((e for e in device.get("deliveries", []) if request and e.get("request") == request), None)
        if entry is None:
            return False
        self.server.log("request %s sent again: answered as before" % request)
        self.resend(session, entry)
        return True

    def resend(self, session, entry):
        kind = {
            35: "ProductBuyAns",
            65: "EnchantItemAns",
            67: "ComposeItemAns",
            90: "BuyTowerKeyAns",
            94: "OpRecvGiftAns",
        }[entry["ident"]]
        answer = self.server.message(kind)
        answer.ParseFromString(base64.b64decode(entry["answer"]))
        entry["connection"] = session["token"]
        entry.pop("unsent", None)
        self.server.send(session, entry["ident"], answer)

    def never_sent(self, session, ident, answer):
        """An answer whose connection ended before it went out: the device never had it."""
        number = getattr(answer, NUMBER_FIELDS[ident])

        def mark():
            device = self.server.store.device(session["device"]) if session["device"] else None
            for entry in (device or {}).get("deliveries", []):
                if entry["number"] == number and entry["connection"] == session["token"]:
                    entry["unsent"] = True

        self.server.act(mark, "delivery %d never sent" % number)

    def acknowledge(self, device, number):
        kept = [e for e in device.get("deliveries", []) if e["number"] != number]
        if len(kept) != len(device.get("deliveries", [])):
            device["deliveries"] = kept

    def undelivered(self, session, device):
        """The goods handed over on other connections and never acknowledged, as gifts; a charge
        that only an answer delivered is paid back when that answer never went out."""
        listed = []
        for entry in list(device.get("deliveries", [])):
            if entry["connection"] == session["token"]:
                continue
            if "goods" in entry:
                listed.append(
                    {
                        "GiftId": entry["number"],
                        "Message": entry.get("message", UNDELIVERED_MESSAGE),
                        "Goods": entry["goods"],
                    }
                )
            elif entry.get("unsent"):
                device["second_currency"] = min(
                    store.CURRENCY_LIMIT, device["second_currency"] + entry.get("refund", 0)
                )
                self.server.log("delivery %d never sent: %d paid back" % (entry["number"], entry.get("refund", 0)))
                self.acknowledge(device, entry["number"])
        return listed

    def page(self, gifts):
        """The gifts, in order, that one gift list carries: those past what fits a packet come in a
        later list, once the device has taken these."""
        size = 0
        for count, gift in enumerate(gifts):
            entry = self.server.message("GiftInfo")
            self.server.fill(entry, gift)
            length = entry.ByteSize()
            # The entry's field tag and its length go before it.
            size += 1 + (max(1, length.bit_length()) + 6) // 7 + length
            if not wire.fits(size):
                return gifts[:count]
        return gifts

    def claimed(self, session, device, gift_id):
        """A claim of goods handed over before and not acknowledged: answered with them again."""
        entry = next((e for e in device.get("deliveries", []) if e["number"] == gift_id and "goods" in e), None)
        if entry is None:
            return False
        answer = self.server.message("OpRecvGiftAns", Field1=gift_id, Success=True, Goods=entry["goods"])
        entry["connection"] = session["token"]
        entry["ident"], entry["answer"] = 94, base64.b64encode(answer.SerializePartialToString()).decode("ascii")
        self.server.send(session, 94, answer)
        return True
