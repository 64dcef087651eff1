"""The answer a refused or failed request gets where the protocol has a failure result for it, so
that the device hears at once rather than at its own time-out: built from what of the request
could be read, each field a default where nothing could."""

BUY_REFUSED, ENCHANT_REFUSED, COMPOSE_REFUSED, TOWER_KEY_REFUSED = 2, 2, 4, 3
# A login the server could not finish: the game shows its generic failure text.
LOGIN_FAILED = 1
ROOM_REFUSED = 2

# By request identifier: its record, the answer's identifier and record, and the answer's fields
# from the request.
FAILURES = {
    68: ("LoginReq", 69, "LoginAns", lambda r: {"Result": LOGIN_FAILED}),
    70: ("ReloginReq", 69, "LoginAns", lambda r: {"Result": LOGIN_FAILED}),
    29: ("RoomEnterReq", 16, "RoomEnterAns", lambda r: {"Result": ROOM_REFUSED, "RoomNo": r.RoomNo, "NoRoom": False}),
    34: (
        "ProductBuyReq",
        35,
        "ProductBuyAns",
        lambda r: {"ProductId": r.ProductId, "Result": BUY_REFUSED, "Field7": 0},
    ),
    64: (
        "EnchantItemReq",
        65,
        "EnchantItemAns",
        lambda r: {
            "Field1": 0,
            "ItemType": r.ItemType,
            "EnchantLevel": r.EnchantLevel,
            "Result": ENCHANT_REFUSED,
            "PaidWithSecondCurrency": r.Field10,
            "ItemSerial": r.ItemSerial,
        },
    ),
    66: (
        "ComposeItemReq",
        67,
        "ComposeItemAns",
        lambda r: {"Field1": 0, "ItemType": r.ItemType, "Result": COMPOSE_REFUSED, "PaidWithSecondCurrency": r.Field5},
    ),
    89: ("BuyTowerKeyReq", 90, "BuyTowerKeyAns", lambda r: {"Result": TOWER_KEY_REFUSED}),
    93: ("OpRecvGiftReq", 94, "OpRecvGiftAns", lambda r: {"Field1": r.GiftId, "Success": False}),
    75: (
        "RankRangeReq",
        76,
        "RankRangeAns",
        lambda r: {"Field1": 0, "Success": False, "HasOwn": False, "Count": 0, "HasSummary": False, "SecondsLeft": 0},
    ),
}

# Requests whose answer the device keeps as done (a login, records acknowledged, a report taken) and
# which have no failure result: one turned down or not stored ends its connection instead, and the
# device sends it again at its next.
ENDING = {79, 52, 36, 91}


def failure_answer(game, ident, payload):
    """(answer identifier, record) for the request, or None where the protocol has no failure result."""
    from google.protobuf.message import DecodeError

    if ident not in FAILURES:
        return None
    request_name, answer_ident, answer_name, fields = FAILURES[ident]
    request = getattr(game, request_name)()
    try:
        request.ParseFromString(payload)
    except DecodeError:
        request = getattr(game, request_name)()
    answer = getattr(game, answer_name)()
    for name, value in fields(request).items():
        setattr(answer, name, value)
    return answer_ident, answer
