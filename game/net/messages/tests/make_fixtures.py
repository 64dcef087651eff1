"""Writes Google's encoding of each test case into <out>/<case>.bin, with the generated classes
of records.proto (first argument: the folder holding records_pb2.py). The NUnit tests build the
same values with the client's records and compare bytes."""
import os
import sys

sys.path.insert(0, sys.argv[1])
import records_pb2 as pb  # noqa: E402
from google.protobuf.descriptor import FieldDescriptor  # noqa: E402

OUT = sys.argv[2]


def make(cls, **values):
    """A record filled the way the client writes it: required fields always (0 when not given),
    optional numbers only when not 0, texts and nested records only when given."""
    msg = cls()
    for field in cls.DESCRIPTOR.fields:
        value = values.pop(field.name, None)
        if field.label == FieldDescriptor.LABEL_REPEATED:
            if value:
                getattr(msg, field.name).extend(value)
        elif field.type == FieldDescriptor.TYPE_MESSAGE:
            if value is not None:
                getattr(msg, field.name).CopyFrom(value)
        elif field.label == FieldDescriptor.LABEL_REQUIRED:
            setattr(msg, field.name, value if value is not None else field.default_value)
        elif value is not None and (field.type == FieldDescriptor.TYPE_STRING or value):
            setattr(msg, field.name, value)
    assert not values, "unknown fields %s of %s" % (list(values), cls.__name__)
    return msg


def option(n):
    return make(
        pb.ItemOption, OptionName=n, Value=-n * 1000, QuestPending=n % 2 == 1, QuestId=700 + n, QuestProgress=n * 3
    )


def item(n):
    return make(
        pb.ItemInfo,
        ItemType=100000 + n,
        Equipped=n % 3 == 0,
        Count=n % 7 + 1,
        Field7=n % 10,
        Field9=n * 11,
        Field11=n * 13,
        Options=[option(k) for k in range(n % 4)],
        Serial=(1 << 40) + n,
        ItemNumber=n + 1,
    )


def character(slot, items):
    return make(
        pb.CharacterSave,
        BestRecordA=slot * 10,
        BestRecordB=slot * 12345,
        Name="영웅 %d" % slot,
        Level=30 + slot,
        Exp=123456 + slot,
        Items=[item(n) for n in range(items)],
        Kind=1 + slot % 2,
        Slot=slot,
        Skills=[make(pb.SkillInfo, SkillId=k, Level=k + 1, Field3=k == 0) for k in range(5)],
        OpenStage=12,
        ShopNotice=True,
        SkillNotice=slot == 2,
        CharacterNumber=slot,
        Stages=[
            make(pb.RXSaveData_v1.PerStageInfo, StageId=s, BestGrade=s % 4, BestGradeMode3=(s + 1) % 4)
            for s in range(1, 6)
        ],
        NewItems=[3, 1, 200],
        InventorySize=60,
        NewSkills=[4],
        TowerKeys=5,
        Stats=make(pb.StatInfo, **{name: i * 7 + 1 for i, name in enumerate(STAT_NAMES)}),
    )


STAT_NAMES = [f.name for f in pb.StatInfo.DESCRIPTOR.fields]


def save(characters, items):
    return make(
        pb.RXSaveData_v1,
        Field2=1,
        Currency=3999999999,
        SecondCurrency=77,
        Characters=[character(slot, items) for slot in range(1, characters + 1)],
        NextCharacterNumber=characters + 1,
        PendingRecords=[
            make(
                pb.PendingRecord,
                Time="2026-12-15 20:30:00",
                Kind=0,
                CharacterNumber=1,
                CharacterKind=2,
                Level=31,
                Sequence=4,
                ContinueDetail=make(pb.ContinueRecordInfo, StageNumber=7, PlayMode=3),
            ),
            make(
                pb.PendingRecord,
                Time="",
                Kind=1,
                CharacterNumber=2,
                CharacterKind=1,
                Level=32,
                Sequence=5,
                SkillDetail=make(pb.SkillRecordInfo, SkillId=9, SkillLevel=2, PaidWithSecondCurrency=True),
            ),
        ],
        NextRecordNumber=6,
        NextItemNumber=items + 1,
        LastDayOfYear=366,
        ThirdCurrency=12,
        LinkOpened=True,
    )


def user(**extra):
    return make(
        pb.UserInfo,
        UserNo=4242,
        Name="Tolvar",
        CharacterKind=2,
        Field4=17,
        Exp=(1 << 40) + 3,
        Field6=5,
        DeviceId="DEV-0001",
        Language=3,
        **extra
    )


def actor():
    return make(
        pb.ActorInfo,
        Field1=350,
        Field2=120,
        Field3=9,
        Move=make(pb.MoveInfo, Position=make(pb.Point, X=-15, Z=300), Position2=make(pb.Point, X=0, Z=0), Angle=-123.5),
    )


def drop_entry(equipped, field3):
    return make(
        pb.ItemDropEntry,
        Equipped=equipped,
        Field3=field3,
        Item=make(
            pb.DropItemInfo, ItemType=900001, Count=4, Field3=2, Field4=8, Field5=9, Options=[option(1), option(2)]
        ),
    )


CASES = {
    "point_negative": make(pb.Point, X=-1, Z=5),
    "point_extremes": make(pb.Point, X=-2147483648, Z=2147483647),
    "moveinfo_angle_only": make(pb.MoveInfo, Angle=0.0),
    "moveinfo_full": make(
        pb.MoveInfo, Position=make(pb.Point, X=12, Z=-34), Position2=make(pb.Point, X=0, Z=0), Angle=-123.5
    ),
    "userinfo_full": user(),
    "userinfo_empty": make(pb.UserInfo),
    # Texts of 128 bytes and more take a two-byte length: one ASCII, one not from its first character.
    "userinfo_long_texts": make(pb.UserInfo, Name="Long name " * 13, DeviceId="\u00e9\u4e16" * 30 + "x"),
    "actorinfo_full": actor(),
    "itemoption_negative": make(pb.ItemOption, OptionName=3, Value=-1, QuestPending=True, QuestId=0, QuestProgress=0),
    "dropiteminfo_options": drop_entry(True, 0).Item,
    "itemdropentry_field3_zero": drop_entry(True, 0),
    "itemdropentry_field3_one": drop_entry(False, 1),
    "playercounter": make(pb.PlayerCounter, SkillId=1001, Value=1),
    "playerinfo_minimal": make(pb.PlayerInfo, User=user(), Actor=actor()),
    "playerinfo_full": make(
        pb.PlayerInfo,
        User=user(),
        Actor=actor(),
        Items=[drop_entry(True, 0), drop_entry(False, 0)],
        Skills=[make(pb.PlayerCounter, SkillId=k, Value=1) for k in (0, 5, 300)],
        TeamFlag=True,
        Ready=True,
    ),
    "roomlistreq_mode0": make(pb.RoomListReq, Mode=0),
    "roomlistans_empty": make(pb.RoomListAns, Field1=1, Field3=25, Field4=0),
    "roomlistans_rooms": make(
        pb.RoomListAns,
        Field1=1,
        Field3=2,
        Field4=3,
        Rooms=[
            make(pb.RoomInfo, Field1=10, Field2=2, Field3=4, Field4=0, Text="Room \u2764", Mode=2, Flag=1),
            make(pb.RoomInfo, Field1=11, Mode=4, Flag=0),
        ],
    ),
    "roomlistans_many": make(
        pb.RoomListAns,
        Field1=7,
        Field3=40,
        Field4=1,
        Rooms=[
            make(
                pb.RoomInfo,
                Field1=1000 + n,
                Field2=n % 4,
                Field3=4,
                Field4=n * 37,
                Text="Tower of trials %d" % n,
                Mode=n % 5,
                Flag=n % 2,
            )
            for n in range(40)
        ],
    ),
    "resultentry_zeros": make(pb.ResultEntry),
    "iteminfo_full": make(
        pb.ItemInfo,
        ItemType=200017,
        Equipped=True,
        Count=1,
        Field7=9,
        Field9=7,
        Field11=8,
        Options=[option(3)],
        Serial=(1 << 64) - 1,
        ItemNumber=42,
    ),
    "iteminfo_no_options": make(pb.ItemInfo, ItemType=5, Count=2),
    "skillinfo": make(pb.SkillInfo, SkillId=0, Level=1, Field3=True),
    "perstageinfo": make(pb.RXSaveData_v1.PerStageInfo, StageId=14, BestGrade=3, BestGradeMode3=2),
    "statinfo": make(pb.StatInfo, **{name: i * 7 + 1 for i, name in enumerate(STAT_NAMES)}),
    "pendingrecord_no_detail": make(pb.PendingRecord, Time="t", Kind=1, Sequence=3),
    "charactersave_empty": make(
        pb.CharacterSave, Name="", Level=1, Kind=2, Slot=3, OpenStage=1, InventorySize=20, TowerKeys=5
    ),
    "save_new": make(
        pb.RXSaveData_v1,
        Field2=1,
        Currency=500,
        SecondCurrency=5,
        NextCharacterNumber=1,
        NextRecordNumber=1,
        NextItemNumber=1,
        LastDayOfYear=349,
    ),
    "save_full": save(3, 6),
    "save_large": save(3, 200),
}


# Every record filled by one rule that RecordFiller.cs mirrors: each value follows from the path of
# its field, so both sides build the same values without a table of them.
HELPERS = {"PackedCharacterLists", "UnknownFields", "PackedActorUpdates", "PackedActorValues"}
FILL_DEPTH = 3


def fnv(text):
    h = 0x811C9DC5
    for b in text.encode("utf-8"):
        h = ((h ^ b) * 0x01000193) & 0xFFFFFFFF
    return h


def scalar(field, path, index):
    h = fnv(path)
    t = field.type
    if t == FieldDescriptor.TYPE_UINT32:
        return (h >> (h % 29)) | 1
    if t in (FieldDescriptor.TYPE_INT32, FieldDescriptor.TYPE_SINT32):
        return h % 200001 - 100000
    if t == FieldDescriptor.TYPE_UINT64:
        return (h << (h % 33)) | 1
    if t == FieldDescriptor.TYPE_BOOL:
        return index < 0 or index % 2 == 0
    if t == FieldDescriptor.TYPE_FLOAT:
        return (h % 20001 - 10000) / 8.0
    if t == FieldDescriptor.TYPE_STRING:
        return "%s %d \u00e9\u4e16" % (field.name, h % 1000)
    if t == FieldDescriptor.TYPE_ENUM:
        return max(v.number for v in field.enum_type.values)
    raise AssertionError(field.full_name)


def fill(descriptor, path, depth=0):
    msg = pb_class(descriptor)()
    for field in descriptor.fields:
        at = path + "." + field.name
        nested = field.type == FieldDescriptor.TYPE_MESSAGE
        if field.label == FieldDescriptor.LABEL_REPEATED:
            if nested:
                if depth < FILL_DEPTH:
                    getattr(msg, field.name).extend(
                        fill(field.message_type, "%s[%d]" % (at, i), depth + 1) for i in range(2)
                    )
            else:
                getattr(msg, field.name).extend(scalar(field, "%s[%d]" % (at, i), i) for i in range(3))
        elif nested:
            if depth < FILL_DEPTH:
                getattr(msg, field.name).CopyFrom(fill(field.message_type, at, depth + 1))
        else:
            value = scalar(field, at, -1)
            if field.label == FieldDescriptor.LABEL_REQUIRED or value:
                setattr(msg, field.name, value)
    return msg


def pb_class(descriptor):
    names = descriptor.full_name.split(".")[2:]
    cls = getattr(pb, names[0])
    for name in names[1:]:
        cls = getattr(cls, name)
    return cls


def records():
    for descriptor in pb.DESCRIPTOR.message_types_by_name.values():
        if descriptor.name not in HELPERS:
            yield descriptor
            yield from descriptor.nested_types


def writable_when_new(descriptor):
    """A new record still holding 0 in a required enumeration without member 0 cannot be written."""
    return all(
        f.label != FieldDescriptor.LABEL_REQUIRED
        or f.type != FieldDescriptor.TYPE_ENUM
        or any(v.number == 0 for v in f.enum_type.values)
        for f in descriptor.fields
    )


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, msg in CASES.items():
        write(name, msg.SerializeToString())
    for descriptor in records():
        write("filled_" + descriptor.name, fill(descriptor, descriptor.name).SerializeToString())
        if writable_when_new(descriptor):
            write("defaults_" + descriptor.name, make(pb_class(descriptor)).SerializeToString())

    # Encodings the record descriptions give byte for byte; Google must agree with them too.
    for name, (msg, expected) in EXAMPLES.items():
        data = msg.SerializeToString()
        assert data.hex(" ").upper() == expected, "%s: Google writes %s" % (name, data.hex(" ").upper())
        write(name, data)

    # Records arriving in pieces: lists interleaved with other fields and each other, packed and
    # repeated forms mixed, nested records twice. Google's reading, written out again, is what the
    # client must reach.
    for name, (cls, parts) in ARRIVALS.items():
        wire = b"".join(part.SerializePartialToString() for part in parts)
        merged = cls()
        merged.MergeFromString(wire)
        write(name + "_wire", wire)
        write(name + "_read", merged.SerializeToString())

    # Lists arriving packed, appended to one arriving element by element.
    plain = make(pb.CharacterSave, NewItems=[7], NewSkills=[1, 2])
    packed = pb.PackedCharacterLists(NewItems=[300, 0, 4000000000], NewSkills=[9])
    write("charactersave_packed_lists", plain.SerializeToString() + packed.SerializeToString())

    # Two encodings back to back read as one merged record: nested records merge, lists append,
    # later scalars win. Google's reading, written out again, is what the client must reach.
    first = make(pb.PlayerInfo, User=user(), Actor=actor(), Skills=[make(pb.PlayerCounter, SkillId=1, Value=1)])
    second = pb.PlayerInfo(
        User=pb.UserInfo(Name="Second"),
        Actor=pb.ActorInfo(Move=pb.MoveInfo(Position=pb.Point(Z=-7))),
        Skills=[pb.PlayerCounter(SkillId=2, Value=1)],
        TeamFlag=True,
    )
    concatenated = first.SerializeToString() + second.SerializePartialToString()
    merged = pb.PlayerInfo()
    merged.MergeFromString(concatenated)
    write("playerinfo_concatenated", concatenated)
    write("playerinfo_merged", merged.SerializeToString())

    # Unknown fields of every wire type, groups nested, before and after the known ones.
    unknown = pb.UnknownFields(Varint=(1 << 63) + 1, Fixed64=5, Text="skip me", Fixed32=6, Negative=-2)
    unknown.outer.A = 1
    unknown.outer.inner.B = "deep"
    unknown.outer.inner.C = 3
    noise = unknown.SerializeToString()
    assert b"deep" in noise
    write("save_with_unknown_fields", noise + CASES["save_full"].SerializeToString() + noise)


EXAMPLES = {
    "roomenterans_room7": (make(pb.RoomEnterAns, Result=0, RoomNo=7, NoRoom=False), "08 00 10 07 40 00"),
    "leaveroomreq_zero": (make(pb.LeaveRoomReq), "08 00"),
    "playerjoinnotify_team_entry": (
        make(pb.PlayerJoinNotify, TeamEntry=make(pb.ResultEntry, EntryId=1)),
        "08 00 52 06 08 01 10 00 18 00",
    ),
    "playerleavenotify_zeros": (make(pb.PlayerLeaveNotify), "08 00 10 00 18 00"),
    "playerready_false": (make(pb.PlayerReady, ActorId=3, Ready=False), "08 03 10 00"),
    "playerready_true": (make(pb.PlayerReady, ActorId=3, Ready=True), "08 03 10 01"),
    "startsignal_false": (make(pb.StartSignal, ActorId=1), "08 01 10 00"),
    "activeitemeffect": (make(pb.ActiveItemEffect, ActorId=2, ItemType=5, Elapsed=1.5), "08 02 10 05 1D 00 00 C0 3F"),
    "activeitemeffect_zero": (make(pb.ActiveItemEffect), "08 00 10 00 1D 00 00 00 00"),
    "actorspawnlistnotify_empty": (make(pb.ActorSpawnListNotify), "08 00"),
    "battlememberscore_zeros": (make(pb.BattleMemberScore), "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00"),
    "battleteam_empty": (make(pb.BattleTeam), "08 00"),
    "battlestatus_two_empty_teams": (
        make(pb.BattleStatus, FirstTeam=make(pb.BattleTeam), SecondTeam=make(pb.BattleTeam)),
        "0D 00 00 00 00 12 02 08 00 1A 02 08 00 20 00 28 00",
    ),
    "battleclocknotify_zero": (make(pb.BattleClockNotify), "0D 00 00 00 00"),
    "playeraction_action_minus_one": (
        make(pb.PlayerAction, Action=-1),
        "08 00 1D 00 00 00 00 20 FF FF FF FF FF FF FF FF FF 01 28 00 30 00",
    ),
    "movereq_no_points": (make(pb.MoveReq, ActorId=4), "08 04"),
    "positionsync_heading_zero": (make(pb.PositionSync), "08 00 1D 00 00 00 00"),
    "mobspawninfo_kind7": (make(pb.MobSpawnInfo, MobKind=7), "08 07 10 00"),
    "mobspawninfo_heading90": (make(pb.MobSpawnInfo, MobKind=7, Heading=90.0), "08 07 10 00 25 00 00 B4 42"),
    "mobaiparams_zeros": (make(pb.MobAIParams), "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00"),
    "mobspawnnotify_empty": (make(pb.MobSpawnNotify), ""),
    "mobstate_no_effect_values": (make(pb.MobState), "08 00 10 00 18 00 20 00 38 00 40 00 48 00 50 00"),
    "mobstate_damage_minus_five": (
        make(pb.MobState, Damage=-5),
        "08 00 10 FB FF FF FF FF FF FF FF FF 01 18 00 20 00 38 00 40 00 48 00 50 00",
    ),
    "hitreq_no_targets": (make(pb.HitReq), "08 00 10 00 18 00 20 00 38 00"),
    "mobeventreq_value_zero": (make(pb.MobEventReq, PlayerNo=1, MobId=2), "08 01 10 02"),
    "targetnotify_kind1": (make(pb.TargetNotify, Kind=1), "08 00 10 00 18 01"),
    "actoractionnotify_heading_zero": (make(pb.ActorActionNotify), "08 00 10 00 18 00 20 00"),
    "actorupdatelist_empty": (make(pb.ActorUpdateList), ""),
    "actorvaluelist_minus_one": (
        make(pb.ActorValueList, ActorIds=[1], IntValues=[-1], UintValues=[2]),
        "08 01 10 FF FF FF FF FF FF FF FF FF 01 18 02",
    ),
    "turnreq_heading_zero": (make(pb.TurnReq), "08 00"),
    "turnnotify_heading_zero": (make(pb.TurnNotify), "08 00 1D 00 00 00 00"),
    "turnreq_point": (make(pb.TurnReq, ActorId=1, Pos=make(pb.Point, X=-73, Z=120)), "08 01 12 06 08 91 01 10 F0 01"),
    "playerflag_false": (make(pb.PlayerFlag), "08 00 10 00"),
    "droppickup_no_text": (make(pb.DropPickup), "08 00 10 00 18 00"),
    "droppickup_text": (make(pb.DropPickup, TimeText="t"), "08 00 10 00 18 00 32 01 74"),
    "droppickupans_serial_past_32_bits": (
        make(pb.DropPickupAns, ItemSerial=(1 << 32) + 1),
        "08 00 10 00 18 00 20 81 80 80 80 10 28 00",
    ),
    "droplistnotify_empty": (make(pb.DropListNotify), ""),
    "rankrangereq_no_name": (make(pb.RankRangeReq), "08 00 10 00 18 00 20 00 30 00 38 00 40 00"),
    "rankrangeans_no_own_no_summary": (make(pb.RankRangeAns), "08 00 18 00 20 00 30 00 38 00 48 00"),
    "textnotify_null": (make(pb.TextNotify), ""),
    "connectioncheck_zero": (make(pb.ConnectionCheck), "08 00"),
    "singlenumber_zero": (make(pb.SingleNumber), "08 00"),
    "loginans_result_only": (make(pb.LoginAns, Result=0), "08 00"),
    "loginreq_as_built": (
        make(pb.LoginReq, LoginName="a", Field2="b", Field3="c", DataVersion=3, Field5=1),
        "0A 01 61 12 01 62 1A 01 63 20 03 28 01",
    ),
    "sessionloginreq_no_character": (
        make(pb.SessionLoginReq, DeviceId="d", CharacterName="", Field5=True, Language=2, Field8=1),
        "0A 01 64 12 00 18 00 20 00 28 01 38 02 40 01",
    ),
    "sessionloginans_no_texts": (make(pb.SessionLoginAns, ServerNumber=4), "08 04"),
    "profilereq_score": (make(pb.ProfileReq, Value=12999), "08 00 18 00 20 C7 65 28 00"),
    "ranklistreq_empty": (make(pb.RankListReq), ""),
    "ranksummary_zeros": (make(pb.RankSummary), "08 00 10 00 18 00"),
    "ranklistreq_query": (
        make(pb.RankListReq, Queries=[make(pb.RankQuery, RankKind=2, Name="n")]),
        "0A 05 08 02 12 01 6E",
    ),
    "goodsinfo_no_serial": (make(pb.GoodsInfo, Kind=166, Amount=10), "08 A6 01 10 0A"),
    "buytowerkeyreq_price_zero": (make(pb.BuyTowerKeyReq), ""),
    "buytowerkeyans_result1": (make(pb.BuyTowerKeyAns, Result=1), "08 01"),
    "productbuyans_balance_zero": (make(pb.ProductBuyAns, ProductId=2, Result=3), "10 02 18 03 38 00"),
    "enchantitemreq_none_selected": (
        make(pb.EnchantItemReq, SelectedIndex=4294967295),
        "10 FF FF FF FF 0F 18 00 20 00 28 00 30 00 40 00 50 00 58 00 60 00",
    ),
    "enchantitemans_no_stats": (make(pb.EnchantItemAns, Result=5), "08 00 10 00 18 00 20 05 38 00 40 00"),
    "itemdisposereq_discarded": (make(pb.ItemDisposeReq, ItemSerial=9, Discarded=1), "10 09 18 01"),
    "recordsyncreq_empty": (make(pb.RecordSyncReq), "10 00"),
    "productlistreq_empty_upload": (
        make(pb.ProductListReq, CharacterKind=1, Records=make(pb.RecordSyncReq), Language=1),
        "08 01 12 02 10 00 18 01",
    ),
    "characterreport_no_items": (make(pb.CharacterReport, Level=5), "08 05 10 00 18 00 20 00 28 00"),
    "chatmessage_from_room": (
        make(pb.ChatMessage, RoomNumber=3, Language=2, CharacterKind=1, SenderName="a", Text="b"),
        "08 03 10 02 18 01 2A 01 61 32 01 62",
    ),
    "savestatereportreq": (make(pb.SaveStateReportReq, LoadResult=3), "08 03"),
}


def spawned_actor(n):
    return make(pb.ActorInfo, Field1=100 + n, Field2=n, Field3=n + 1)


ARRIVALS = {
    "actorspawnlist_interleaved": (
        pb.ActorSpawnListNotify,
        [
            make(pb.ActorSpawnListNotify, Field1=1, Actors=[spawned_actor(0)]),
            pb.ActorSpawnListNotify(Effects=[make(pb.ActiveItemEffect, ActorId=1, ItemType=7, Elapsed=0.5)]),
            pb.ActorSpawnListNotify(Actors=[spawned_actor(1)]),
            pb.ActorSpawnListNotify(Effects=[make(pb.ActiveItemEffect, ActorId=2, ItemType=8, Elapsed=2.0)]),
            pb.ActorSpawnListNotify(Actors=[spawned_actor(2)]),
        ],
    ),
    "actorupdatelist_packed_mixed": (
        pb.ActorUpdateList,
        [
            pb.ActorUpdateList(ActorIds=[1], IntValues=[-1]),
            pb.PackedActorUpdates(ActorIds=[2, 3], Flags=[True, False, True], UintValues=[7]),
            pb.ActorUpdateList(IntValues=[5, -70000], UintValues=[8, 4000000000]),
            pb.PackedActorUpdates(IntValues=[-2147483648]),
        ],
    ),
    "actorvaluelist_packed": (
        pb.ActorValueList,
        [
            pb.PackedActorValues(ActorIds=[9, 10], IntValues=[-3, 3], UintValues=[0, 1]),
            pb.ActorValueList(ActorIds=[11], IntValues=[-4], UintValues=[2]),
        ],
    ),
    "hitans_targets_around_fields": (
        pb.HitAns,
        [
            pb.HitAns(Targets=[make(pb.MobState, TargetId=1, Damage=-5, RemainHp=3)]),
            make(pb.HitAns, AttackerId=2, SkillId=4),
            pb.HitAns(Targets=[make(pb.MobState, TargetId=2, Killed=True, EffectKind=2, EffectParam3=150)]),
        ],
    ),
    "sessionloginans_texts_around_number": (
        pb.SessionLoginAns,
        [
            pb.SessionLoginAns(Texts=["first"]),
            make(pb.SessionLoginAns, ServerNumber=3),
            pb.SessionLoginAns(Texts=["", "third"]),
        ],
    ),
    "rankrangeans_own_twice": (
        pb.RankRangeAns,
        [
            make(pb.RankRangeAns, Success=True, HasOwn=True, Own=make(pb.RankEntry, Rank=9, Name="me", Score=5 << 32)),
            pb.RankRangeAns(Own=pb.RankEntry(Rank=8)),
        ],
    ),
    "loginans_servers_twice": (
        pb.LoginAns,
        [
            make(
                pb.LoginAns,
                Result=0,
                AccountKey=77,
                Servers=pb.ServerList(Servers=[make(pb.ServerInfo, Host="a", Port=9000)]),
            ),
            pb.LoginAns(Servers=pb.ServerList(Servers=[make(pb.ServerInfo, Host="b", Port=9001)])),
        ],
    ),
}


def write(name, data):
    with open(os.path.join(OUT, name + ".bin"), "wb") as f:
        f.write(data)


main()
