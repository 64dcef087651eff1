"""A battle's items on the ground: each monster that falls lays the drop the wave file gives it, at
its killer's feet, for anyone to take; the first member the server holds near enough takes it and is
answered with the item's serial, the others are told it is gone, and a kept item (a potion) makes
the server tell the taker its new count, from the count its room entry brought."""
import math

DROP_LIST, DROP_PICKUP, DROP_PICKUP_ANSWER, ITEM_COUNT = 15, 28, 63, 31
# The client lays a drop a unit ahead of the point it is given (within 60 degrees either way):
# given a unit behind the killer, it lands at the killer's feet.
DROP_LEAD = 1.0
# How far from a drop a member the server holds may take it: the lead, the client's spread and a
# report's lag.
PICKUP_REACH = 3.0


class Drops:
    def __init__(self, battle):
        self.battle, self.server = battle, battle.server
        self.laid = {}
        self.next_drop = 1

    @staticmethod
    def counts(entry):
        """The kept items a room entry brings, by item type."""
        return {
            item.Item.ItemType: item.Item.Count for item in entry.Items if not item.Equipped and item.HasField("Item")
        }

    def lay(self, kills):
        """The drops of the (monster, killer's place, point to lay it at) of each kill, told to every
        member at once."""
        drops = []
        for mob, at, pos in kills:
            if not mob.get("drop"):
                continue
            number, self.next_drop = self.next_drop, self.next_drop + 1
            self.laid[number] = {"item": mob["drop"], "at": list(at), "pos": pos}
            drops.append(self.listed(number))
        if drops:
            self.battle.tell(DROP_LIST, self.server.message("DropListNotify", Drops=drops))

    def listed(self, number):
        drop = self.laid[number]
        return {
            "OwnerId": 0,
            "Pos": drop["pos"],
            "DropNo": number,
            "Item": {"ItemType": drop["item"], "Count": 1, "Field3": 0, "Field4": 0, "Field5": 0},
            "Field5": True,
        }

    def show(self, member):
        """The drops still lying, for a member that comes into the battle late."""
        if self.laid:
            self.send(
                member,
                DROP_LIST,
                self.server.message("DropListNotify", Drops=[self.listed(n) for n in sorted(self.laid)]),
            )

    def pick_up(self, member, actor, fighter, payload):
        """A member's pick-up, taken as its own whatever player it names."""
        request = self.server.message("DropPickup", payload)
        drop = self.laid.get(request.DropNo)
        fields = {"PlayerNo": actor, "DropNo": request.DropNo, "ItemType": request.ItemType}
        if (
            drop is None
            or drop["item"] != request.ItemType
            or fighter["hp"] <= 0
            or math.hypot(drop["at"][0] - fighter["at"][0], drop["at"][1] - fighter["at"][1]) > PICKUP_REACH
        ):
            self.server.log("actor %d refused drop %d of item %d" % (actor, request.DropNo, request.ItemType))
            self.send(
                member, DROP_PICKUP_ANSWER, self.server.message("DropPickupAns", ItemSerial=0, Success=False, **fields)
            )
            return
        del self.laid[request.DropNo]
        device = self.server.store.device(member["device"], create=True) if member.get("device") else None
        serial = self.server.next_serial(device) if device is not None else 0
        self.battle.relay(actor, DROP_PICKUP, self.server.message("DropPickup", **fields))
        self.send(
            member, DROP_PICKUP_ANSWER, self.server.message("DropPickupAns", ItemSerial=serial, Success=True, **fields)
        )
        item = self.server.items.get(request.ItemType)
        if item is not None and not item["usable"] and item["stack"] > 1:
            kept = fighter["items"]
            kept[request.ItemType] = min(item["stack"], kept.get(request.ItemType, 0) + 1)
            self.send(
                member,
                ITEM_COUNT,
                self.server.message(
                    "ItemCountNotify",
                    ActorId=actor,
                    Kind=0,
                    Field3=0,
                    ItemType=request.ItemType,
                    Count=kept[request.ItemType],
                ),
            )

    def send(self, member, ident, record):
        self.server.send(member, ident, record, self.battle.room["number"])
