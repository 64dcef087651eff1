using Morvask.Testing;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Tests.Actors
{
    // Numbering, parking and removal of the characters of a battle.
    [TestFixture]
    public class CharacterRegistryTests
    {
        readonly SceneMaker scene = new SceneMaker();
        CharacterRegistry registry;
        NetManager net;

        [SetUp]
        public void MakeTheRegistry()
        {
            registry = scene.Add<CharacterRegistry>("Registry");
            GameObject monster = scene.Make("Goblin template");
            monster.active = false;
            monster.AddComponent(typeof(ActorController));
            var races = scene.Add<TolvarRaceContext>("Races");
            GameObject remote = scene.Make("Remote template");
            remote.active = false;
            remote.AddComponent(typeof(RemoteCharacterController));
            races.races = new[] {
                new TolvarRaceContext.RaceEntry { race = eRaceID.R_Goblin, basePrefab = monster.transform,
                                                  showcasePrefab = monster.transform },
                new TolvarRaceContext.RaceEntry { race = eRaceID.R_Warrior, basePrefab = remote.transform },
            };
            races.BuildTable();
            net = scene.Add<NetManager>("Net");
        }

        [TearDown]
        public void ClearTheScene()
        {
            foreach (int id in new System.Collections.ArrayList(registry.GetCharacters().Keys))
                registry.RemoveCharacter(id);
            scene.Clear();
        }

        int Spawn(int id)
        {
            Transform monster = registry.SpawnMonster(eRaceID.R_Goblin, id, Vector3.zero, 0f);
            scene.Keep(monster.gameObject);
            return monster.GetComponent<ActorController>().actorId;
        }

        [Test]
        public void OfflineEveryCreationIsNumberedLocally()
        {
            net.LocalPlay = true;
            Assert.AreEqual(new[] { 1, 2, 3 }, new[] { Spawn(7), Spawn(0), Spawn(7) });
            Assert.AreEqual(4, registry.NextId);
        }

        [Test]
        public void OnlineTheServersIdsAreKeptAndNextIdStaysAbove()
        {
            net.LocalPlay = false;
            Assert.AreEqual(40, Spawn(40));
            Assert.AreEqual(41, registry.NextId);
            Assert.AreEqual(41, Spawn(0));
            Assert.AreEqual(42, registry.NextId);
            Assert.IsNull(registry.SpawnMonster(eRaceID.R_Wolf, 50, Vector3.zero, 0f), "an unknown race makes nothing");
        }

        [Test]
        public void TheLocalIdChangesOnlyWhenItDiffers()
        {
            GameObject local = scene.Make("Local");
            var player = (PlayerCharacterController)local.AddComponent(typeof(PlayerCharacterController));
            player.enabled = false;
            registry.LocalCharacter = local.transform;
            registry.LocalId = 5;
            registry.Characters[5] = local.transform;
            registry.ChangeLocalId(5, 5);
            Assert.AreSame(local.transform, registry.GetCharacter(5));
            registry.ChangeLocalId(5, 9);
            Assert.IsNull(registry.GetCharacter(5));
            Assert.AreSame(local.transform, registry.GetCharacter(9));
            Assert.AreEqual(9, player.actorId);
            Assert.GreaterOrEqual(registry.NextId, 10);
            net.LocalPlay = true;
            Spawn(0);
            Spawn(0);
            registry.RemoveAllButLocal();
            Assert.AreEqual(1, registry.GetCharacters().Count);
            Assert.AreSame(local.transform, registry.GetCharacter(9));
        }

        // A server record naming an id a live character holds: refused with a line, the holder
        // stays the one the id reaches.
        [TestCase("monster")]
        [TestCase("remote character")]
        [TestCase("new local id")]
        public void ATakenIdIsRefused(string comer)
        {
            net.LocalPlay = false;
            Spawn(40);
            Transform holder = registry.GetCharacter(40);
            GameObject local = scene.Make("Local");
            registry.LocalCharacter = local.transform;
            registry.LocalId = 5;
            registry.Characters[5] = local.transform;
            using (var log = new LogCapture())
            {
                switch (comer)
                {
                case "monster": Assert.IsNull(registry.SpawnMonster(eRaceID.R_Goblin, 40, Vector3.one, 0f)); break;
                case "remote character":
                    var player =
                        new PlayerInfo { User = new UserInfo { Name = "Ida", CharacterKind = (uint)eRaceID.R_Warrior },
                                         Actor = new ActorInfo { Field3 = 40 } };
                    Assert.IsNull(registry.CreateRemoteCharacter(player));
                    break;
                default:
                    registry.ChangeLocalId(5, 40);
                    Assert.AreEqual(5, registry.LocalId);
                    Assert.AreSame(local.transform, registry.GetCharacter(5));
                    break;
                }
                Assert.AreEqual(1, log.ErrorLines.Length);
                StringAssert.Contains("id 40", log.ErrorLines[0]);
            }
            Assert.AreSame(holder, registry.GetCharacter(40));
            Assert.AreEqual(2, registry.GetCharacters().Count);
        }

        [Test]
        public void AParkedObjectWithoutTheMonsterBehaviourIsNeverTaken()
        {
            GameObject parked = scene.Make("Parked goblin");
            var actor = (ActorController)parked.AddComponent(typeof(ActorController));
            actor.raceId = (int)eRaceID.R_Goblin;
            registry.ParkMonster(parked);
            Assert.IsFalse(parked.active);
            Assert.IsNull(registry.TakeParkedMonster(eRaceID.R_Goblin, 61, Vector3.zero));
            Assert.AreEqual(1, registry.ParkedMonsters.Count);
        }
    }
}
