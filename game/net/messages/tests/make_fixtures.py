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
    return make(pb.ItemOption, OptionName=n, Value=-n * 1000, QuestPending=n % 2 == 1, QuestId=700 + n, QuestProgress=n * 3)


def item(n):
    return make(pb.ItemInfo, ItemType=100000 + n, Equipped=n % 3 == 0, Count=n % 7 + 1, Field7=n % 10,
                Field9=n * 11, Field11=n * 13, Options=[option(k) for k in range(n % 4)],
                Serial=(1 << 40) + n, ItemNumber=n + 1)


def character(slot, items):
    return make(pb.CharacterSave, BestRecordA=slot * 10, BestRecordB=slot * 12345, Name="영웅 %d" % slot, Level=30 + slot,
                Exp=123456 + slot, Items=[item(n) for n in range(items)], Kind=1 + slot % 2, Slot=slot,
                Skills=[make(pb.SkillInfo, SkillId=k, Level=k + 1, Field3=k == 0) for k in range(5)],
                OpenStage=12, ShopNotice=True, SkillNotice=slot == 2, CharacterNumber=slot,
                Stages=[make(pb.RXSaveData_v1.PerStageInfo, StageId=s, BestGrade=s % 4, BestGradeMode3=(s + 1) % 4) for s in range(1, 6)],
                NewItems=[3, 1, 200], InventorySize=60, NewSkills=[4], TowerKeys=5,
                Stats=make(pb.StatInfo, **{name: i * 7 + 1 for i, name in enumerate(STAT_NAMES)}))


STAT_NAMES = [f.name for f in pb.StatInfo.DESCRIPTOR.fields]


def save(characters, items):
    return make(pb.RXSaveData_v1, Field2=1, Currency=3999999999, SecondCurrency=77,
                Characters=[character(slot, items) for slot in range(1, characters + 1)], NextCharacterNumber=characters + 1,
                PendingRecords=[
                    make(pb.PendingRecord, Time="2026-12-15 20:30:00", Kind=0, CharacterNumber=1, CharacterKind=2, Level=31, Sequence=4,
                         ContinueDetail=make(pb.ContinueRecordInfo, StageNumber=7, PlayMode=3)),
                    make(pb.PendingRecord, Time="", Kind=1, CharacterNumber=2, CharacterKind=1, Level=32, Sequence=5,
                         SkillDetail=make(pb.SkillRecordInfo, SkillId=9, SkillLevel=2, PaidWithSecondCurrency=True))],
                NextRecordNumber=6, NextItemNumber=items + 1, LastDayOfYear=366, ThirdCurrency=12, LinkOpened=True)


def user(**extra):
    return make(pb.UserInfo, UserNo=4242, Name="Tolvar", CharacterKind=2, Field4=17, Exp=(1 << 40) + 3, Field6=5,
                DeviceId="DEV-0001", Language=3, **extra)


def actor():
    return make(pb.ActorInfo, Field1=350, Field2=120, Field3=9,
                Move=make(pb.MoveInfo, Position=make(pb.Point, X=-15, Z=300), Position2=make(pb.Point, X=0, Z=0), Angle=-123.5))


def drop_entry(equipped, field3):
    return make(pb.ItemDropEntry, Equipped=equipped, Field3=field3,
                Item=make(pb.DropItemInfo, ItemType=900001, Count=4, Field3=2, Field4=8, Field5=9, Options=[option(1), option(2)]))


CASES = {
    "point_negative": make(pb.Point, X=-1, Z=5),
    "point_extremes": make(pb.Point, X=-2147483648, Z=2147483647),
    "moveinfo_angle_only": make(pb.MoveInfo, Angle=0.0),
    "moveinfo_full": make(pb.MoveInfo, Position=make(pb.Point, X=12, Z=-34), Position2=make(pb.Point, X=0, Z=0), Angle=-123.5),
    "userinfo_full": user(),
    "userinfo_empty": make(pb.UserInfo),
    "actorinfo_full": actor(),
    "itemoption_negative": make(pb.ItemOption, OptionName=3, Value=-1, QuestPending=True, QuestId=0, QuestProgress=0),
    "dropiteminfo_options": drop_entry(True, 0).Item,
    "itemdropentry_field3_zero": drop_entry(True, 0),
    "itemdropentry_field3_one": drop_entry(False, 1),
    "playercounter": make(pb.PlayerCounter, SkillId=1001, Value=1),
    "playerinfo_minimal": make(pb.PlayerInfo, User=user(), Actor=actor()),
    "playerinfo_full": make(pb.PlayerInfo, User=user(), Actor=actor(), Items=[drop_entry(True, 0), drop_entry(False, 0)],
                            Skills=[make(pb.PlayerCounter, SkillId=k, Value=1) for k in (0, 5, 300)], TeamFlag=True, Ready=True),
    "roomlistreq_mode0": make(pb.RoomListReq, Mode=0),
    "roomlistans_empty": make(pb.RoomListAns, Field1=1, Field3=25, Field4=0),
    "roomlistans_rooms": make(pb.RoomListAns, Field1=1, Field3=2, Field4=3, Rooms=[
        make(pb.RoomInfo, Field1=10, Field2=2, Field3=4, Field4=0, Text="Room \u2764", Mode=2, Flag=1),
        make(pb.RoomInfo, Field1=11, Mode=4, Flag=0)]),
    "roomlistans_many": make(pb.RoomListAns, Field1=7, Field3=40, Field4=1, Rooms=[
        make(pb.RoomInfo, Field1=1000 + n, Field2=n % 4, Field3=4, Field4=n * 37, Text="Tower of trials %d" % n, Mode=n % 5, Flag=n % 2)
        for n in range(40)]),
    "resultentry_zeros": make(pb.ResultEntry),
    "iteminfo_full": make(pb.ItemInfo, ItemType=200017, Equipped=True, Count=1, Field7=9, Field9=7, Field11=8,
                          Options=[option(3)], Serial=(1 << 64) - 1, ItemNumber=42),
    "iteminfo_no_options": make(pb.ItemInfo, ItemType=5, Count=2),
    "skillinfo": make(pb.SkillInfo, SkillId=0, Level=1, Field3=True),
    "perstageinfo": make(pb.RXSaveData_v1.PerStageInfo, StageId=14, BestGrade=3, BestGradeMode3=2),
    "statinfo": make(pb.StatInfo, **{name: i * 7 + 1 for i, name in enumerate(STAT_NAMES)}),
    "pendingrecord_no_detail": make(pb.PendingRecord, Time="t", Kind=1, Sequence=3),
    "charactersave_empty": make(pb.CharacterSave, Name="", Level=1, Kind=2, Slot=3, OpenStage=1, InventorySize=20, TowerKeys=5),
    "save_new": make(pb.RXSaveData_v1, Field2=1, Currency=500, SecondCurrency=5, NextCharacterNumber=1, NextRecordNumber=1,
                     NextItemNumber=1, LastDayOfYear=349),
    "save_full": save(3, 6),
    "save_large": save(3, 200),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, msg in CASES.items():
        write(name, msg.SerializeToString())

    # Lists arriving packed, appended to one arriving element by element.
    plain = make(pb.CharacterSave, NewItems=[7], NewSkills=[1, 2])
    packed = pb.PackedCharacterLists(NewItems=[300, 0, 4000000000], NewSkills=[9])
    write("charactersave_packed_lists", plain.SerializeToString() + packed.SerializeToString())

    # Two encodings back to back read as one merged record: nested records merge, lists append,
    # later scalars win. Google's reading, written out again, is what the client must reach.
    first = make(pb.PlayerInfo, User=user(), Actor=actor(), Skills=[make(pb.PlayerCounter, SkillId=1, Value=1)])
    second = pb.PlayerInfo(User=pb.UserInfo(Name="Second"), Actor=pb.ActorInfo(Move=pb.MoveInfo(Position=pb.Point(Z=-7))),
                           Skills=[pb.PlayerCounter(SkillId=2, Value=1)], TeamFlag=True)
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


def write(name, data):
    with open(os.path.join(OUT, name + ".bin"), "wb") as f:
        f.write(data)


main()
