using System;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Morvask.Tests.Actors;
using eRaceID = TolvarRaceContext.eRaceID;
using Object = VarurIzorov.Object;

namespace Morvask.StageTests
{
    // The packed test stage on its own player: the registry spawns the warrior of boxes, a tap
    // walks it to a dummy, its button runs a full combo, held combos fill fever and experience raises
    // its level; a picture of the stage is compared with the kept one.
    [TestFixture]
    public class ActorStageTests
    {
        const float Frame = 0.02f;
        const int Width = 320, Height = 240;
        static readonly Vector3 Start = new Vector3(-1f, 0f, 6f);
        RecordingHud hud;
        RecordingPlayerHud playerHud;
        PlayerCharacterController warrior;
        ActorController dummy;
        int finger;

        static string Here(string relative)
        {
            return Path.Combine(Path.GetDirectoryName(typeof(ActorStageTests).Assembly.Location), relative);
        }

        [TestFixtureSetUp]
        public void LoadTheStage()
        {
            Assert.IsTrue(PlayerProbe.Start(Here("../../game/actors/tests/stage-player")),
                          "the player starts on the stage's data");
            PlayerProbe.RunFrames(1, Frame);
            Application.LoadLevel(1);
            PlayerProbe.RunFrames(2, Frame);
            Assert.IsNotNull(GameObject.Find("Dummy 1"), "the stage is loaded");
        }

        [TestFixtureTearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        [SetUp]
        public void SpawnTheWarrior()
        {
            GameState.ResetSave();
            Assert.IsTrue(GameState.AddCharacter(1, eRaceID.R_Warrior, "Stage"));
            Assert.IsTrue(GameState.SelectCharacter(1));
            ActorScene.Hud = hud = new RecordingHud();
            PlayerScene.Hud = playerHud = new RecordingPlayerHud();
            dummy = GameObject.Find("Dummy 1").GetComponent<ActorController>();
            dummy.maxHp = dummy.hp = 5000f;
            dummy.hud = hud;
            Transform spawned =
                CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Start, Quaternion.identity);
            Assert.IsNotNull(spawned, "the registry spawns the warrior of the race context");
            warrior = spawned.GetComponent<PlayerCharacterController>();
            warrior.useJoystick = false;
            Camera.main.GetComponent<CameraFollow>().SetTarget(spawned);
            PlayerProbe.RunFrames(3, Frame);
            Assert.IsTrue(warrior.ready);
        }

        [TearDown]
        public void RemoveTheWarrior()
        {
            CharacterRegistry.Instance.DestroyLocalCharacter();
            ActorScene.Hud = null;
            PlayerScene.Hud = null;
            PlayerProbe.RunFrames(1, Frame);
            PlayerProbe.TakeLog();
        }

        // A finger as the shell hears it, on what the camera shows at a point, counted from the top
        // of the screen: down (phase 0) or lifted (phase 3).
        void Touch(Camera camera, Vector3 world, int phase)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            float y = camera.pixelHeight - screen.y;
            if (phase == 0)
                ++finger;
            InputProbe.Touch(finger, phase, screen.x, y, screen.x, y, phase == 0 ? new long[] { finger } : new long[0]);
            PlayerProbe.RunFrames(1, Frame);
        }

        void Tap(Vector3 world)
        {
            Touch(Camera.main, world, 0);
            Touch(Camera.main, world, 3);
        }

        void Until(Func<bool> condition, float seconds, string what)
        {
            for (float t = 0f; !condition(); t += Frame)
            {
                if (t > seconds)
                    Assert.Fail("no " + what + " within " + seconds + " s");
                PlayerProbe.RunFrames(1, Frame);
            }
        }

        // What the main camera draws of the stage, read back.
        static Texture2D MainCameraShot()
        {
            var target = new RenderTexture(Width, Height, 16);
            Camera main = Camera.main;
            main.targetTexture = target;
            main.Render();
            main.targetTexture = null;
            RenderTexture.active = target;
            var shot = new Texture2D(Width, Height, TextureFormat.RGB24, false);
            shot.ReadPixels(new Rect(0, 0, Width, Height), 0, 0, false);
            RenderTexture.active = null;
            Object.DestroyImmediate(target);
            return shot;
        }

        [Test]
        public void AStagePictureMatchesTheKeptOne()
        {
            Texture2D shot = MainCameraShot();
            // The picture taken is left beside the build for a look; the kept one is the test's.
            File.WriteAllBytes(Environment.GetEnvironmentVariable("ACTOR_STAGE_SHOT"), shot.EncodeToPNG());
            var kept = new Texture2D(2, 2, TextureFormat.RGB24, false);
            Assert.IsTrue(
                kept.LoadImage(File.ReadAllBytes(Environment.GetEnvironmentVariable("ACTOR_STAGE_REFERENCE"))));
            Assert.AreEqual(Width, kept.width);
            Color[] now = shot.GetPixels(), then = kept.GetPixels();
            int off = 0;
            float total = 0f;
            for (int i = 0; i < now.Length; i++)
            {
                float d = Mathf.Max(Mathf.Abs(now[i].r - then[i].r),
                                    Mathf.Max(Mathf.Abs(now[i].g - then[i].g), Mathf.Abs(now[i].b - then[i].b)));
                total += d;
                if (d > 24f / 255f)
                    off++;
            }
            Assert.Less(total / now.Length, 4f / 255f, "the mean difference");
            Assert.Less(off, now.Length / 100, "pixels clearly off");
            Object.DestroyImmediate(shot);
            Object.DestroyImmediate(kept);
        }

        // The main camera's pixel at the warrior's centre.
        Color PixelAtTheWarrior()
        {
            Vector3 at = Camera.main.WorldToViewportPoint(warrior.collider.bounds.center);
            Texture2D shot = MainCameraShot();
            Color pixel = shot.GetPixel((int)(at.x * Width), (int)(at.y * Height));
            Object.DestroyImmediate(shot);
            return pixel;
        }

        // A grey occluder stood between the camera and the warrior: within the view check's
        // interval the warrior takes its see-through look, which the camera draws over the
        // occluder, so its bluish figure shows where the grey would be; taken away, the look goes.
        [Test]
        public void AWarriorBehindAnOccluderIsDrawnThroughIt()
        {
            Vector3 centre = warrior.collider.bounds.center;
            Vector3 eye = Camera.main.transform.position;
            GameObject wall = GameObject.CreatePrimitive(PrimitiveType.Cube);
            wall.name = "Occluding wall";
            wall.layer = 23;
            wall.transform.position = Vector3.Lerp(eye, centre, 0.5f);
            wall.transform.LookAt(eye);
            wall.transform.localScale = new Vector3(4f, 4f, 0.2f);
            wall.renderer.material = Pixels.Flat(new Color(0.5f, 0.5f, 0.5f, 1f));
            try
            {
                PlayerProbe.RunFrames(Mathf.CeilToInt(2f * warrior.occlusionCheckInterval / Frame), Frame);
                Assert.IsTrue(warrior.occludedLookOn, "the view check meets the occluder");
                Assert.IsNull(CameraView.UnmarkedCover(Camera.main, warrior), "an occluder marks what hides it");
                Color seen = PixelAtTheWarrior();
                Assert.Greater(seen.b - seen.r, 0.15f,
                               "the see-through figure over the grey wall, not the wall: " + seen);
            }
            finally
            {
                Object.DestroyImmediate(wall);
            }
            PlayerProbe.RunFrames(Mathf.CeilToInt(2f * warrior.occlusionCheckInterval / Frame), Frame);
            Assert.IsFalse(warrior.occludedLookOn, "seen again, the warrior has its own look back");
        }

        // A figure on the fade look a monster's death or blink puts it on, between the camera and
        // the warrior: seen while it has not faded, gone once it has, and hidden by a wall in front
        // of it as the see-through look would not hide it, so that a fading monster stays behind
        // the stage's walls.
        [Test]
        public void AFadingFigureFadesAndStaysBehindAWallInFrontOfIt()
        {
            Material fade = CombatEffectResources.Instance.fadeMaterial;
            Assert.IsNotNull(fade, "the resources' fade look");
            Vector3 centre = warrior.collider.bounds.center;
            Vector3 eye = Camera.main.transform.position;
            var cases = new[] {
                new { wall = false, fade = 0f, shows = "figure" },
                new { wall = false, fade = 1f, shows = "warrior" },
                new { wall = true, fade = 0f, shows = "wall" },
            };
            foreach (var c in cases)
            {
                GameObject figure = GameObject.CreatePrimitive(PrimitiveType.Cube);
                Object.DestroyImmediate(figure.collider);
                figure.transform.position = Vector3.Lerp(eye, centre, 0.8f);
                figure.renderer.material = fade;
                figure.renderer.material.color = new Color(1f, 1f, 0f, 1f);
                figure.renderer.material.SetFloat("_Fade", c.fade);
                GameObject wall = null;
                if (c.wall)
                {
                    wall = GameObject.CreatePrimitive(PrimitiveType.Cube);
                    Object.DestroyImmediate(wall.collider);
                    wall.transform.position = Vector3.Lerp(eye, centre, 0.5f);
                    wall.transform.LookAt(eye);
                    wall.transform.localScale = new Vector3(4f, 4f, 0.2f);
                    wall.renderer.material = Pixels.Flat(new Color(0.5f, 0.5f, 0.5f, 1f));
                }
                try
                {
                    PlayerProbe.RunFrames(1, Frame);
                    Color seen = PixelAtTheWarrior();
                    bool yellow = seen.r > 0.8f && seen.g > 0.8f && seen.b < 0.3f;
                    string what = (c.wall ? "behind a wall" : "in the open") + " at fade " + c.fade + ": " + seen;
                    Assert.AreEqual(c.shows == "figure", yellow, what);
                    // The wall's grey, however the light falls on it.
                    if (c.shows == "wall")
                        Assert.IsTrue(Mathf.Abs(seen.r - seen.g) < 0.06f && Mathf.Abs(seen.g - seen.b) < 0.06f, what);
                }
                finally
                {
                    Object.DestroyImmediate(figure);
                    if (wall != null)
                        Object.DestroyImmediate(wall);
                }
            }
        }

        // What the shot check tells of the played character: a wall of the obstacle layers in
        // front of it with no occluder, none when an occluder marks it (inset from the wall's
        // sides, as the stages' are) or nothing stands there; a wall off the line is no cover.
        [Test]
        public void TheUnmarkedCoverIsAWallInFrontWithoutAnOccluder()
        {
            Vector3 centre = warrior.collider.bounds.center;
            Vector3 eye = Camera.main.transform.position;
            var cases = new[] {
                new { layer = 16, marked = false, aside = 0f, told = "Wall" },
                new { layer = 17, marked = false, aside = 0f, told = "Wall" },
                new { layer = 16, marked = true, aside = 0f, told = (string)null },
                // Through the wall's edge, past its occluder's inset.
                new { layer = 16, marked = true, aside = 0.95f, told = (string)null },
                new { layer = 16, marked = false, aside = 0.95f, told = "Wall" },
                new { layer = 16, marked = false, aside = 6f, told = (string)null },
            };
            Assert.IsNull(CameraView.UnmarkedCover(Camera.main, warrior), "nothing in front");
            Assert.IsTrue(CameraView.InView(Camera.main, warrior), "the camera follows the warrior");
            foreach (var c in cases)
            {
                GameObject wall = GameObject.CreatePrimitive(PrimitiveType.Cube);
                wall.name = "Wall";
                wall.layer = c.layer;
                wall.transform.position = Vector3.Lerp(eye, centre, 0.5f) + Camera.main.transform.right * c.aside;
                wall.transform.LookAt(eye);
                wall.transform.localScale = new Vector3(2f, 2f, 0.2f);
                if (c.marked)
                {
                    GameObject occluder = GameObject.CreatePrimitive(PrimitiveType.Cube);
                    occluder.layer = 23;
                    occluder.transform.parent = wall.transform;
                    occluder.transform.localPosition = Vector3.zero;
                    occluder.transform.localRotation = Quaternion.identity;
                    occluder.transform.localScale = new Vector3(0.9f, 1f, 0.5f);
                }
                try
                {
                    PlayerProbe.RunFrames(1, Frame);
                    Collider cover = CameraView.UnmarkedCover(Camera.main, warrior);
                    Assert.AreEqual(c.told, cover != null ? cover.name : null,
                                    "layer " + c.layer + (c.marked ? ", marked" : "") + ", aside " + c.aside);
                }
                finally
                {
                    Object.DestroyImmediate(wall);
                }
            }
        }

        [Test]
        public void TheStarterWeaponAndArmourComeOnTheWarriorFromTheResources()
        {
            qirn.Game.ItemInfo weapon = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Weapon);
            Transform oldBlade = warrior.weaponBone1;
            GameState.EquipItem(weapon, false, warrior);
            Assert.AreNotSame(oldBlade, warrior.weaponBone1);
            Assert.AreEqual("Starter Blade(Clone)", warrior.weaponBone1.name);
            Assert.AreEqual("Hand R", warrior.weaponBone1.parent.name);
            Assert.AreEqual("Hand L", warrior.weaponBone2.parent.name, "a warrior holds one in each hand");

            var pieces = new[] {
                new { category = TolvarItemDef.ItemCategory.Helmet, holder = "Helmet_item_110000", bone = "Upper Body",
                      boxes = 1 },
                new { category = TolvarItemDef.ItemCategory.Armour, holder = "Armour_item_120000", bone = "Upper Body",
                      boxes = 1 },
                new { category = TolvarItemDef.ItemCategory.Gloves, holder = "Gloves_item_130000", bone = "Upper Body",
                      boxes = 2 },
                new { category = TolvarItemDef.ItemCategory.Boots, holder = "Boots_item_140000", bone = "Hips",
                      boxes = 2 },
            };
            foreach (var expected in pieces)
            {
                qirn.Game.ItemInfo item = GameState.GetEquippedItem(expected.category);
                Assert.IsNotNull(item, "the starter " + expected.category);
                GameState.EquipItem(item, false, warrior);
                Transform holder = warrior.transform.Find(expected.holder);
                Assert.IsNotNull(holder, "the holder of the " + expected.category);
                var piece = holder.GetComponentInChildren<SkinnedMeshRenderer>();
                Assert.AreEqual(expected.bone, piece.bones[0].name, expected.category.ToString());
                Assert.IsTrue(piece.bones[0].IsChildOf(warrior.transform), "bound to the warrior's own bone");
                Assert.AreEqual(ActorController.CharacterLayer, piece.gameObject.layer);
                Assert.AreEqual(expected.boxes * 24, piece.sharedMesh.vertexCount,
                                "the pieces of the " + expected.category);
            }

            qirn.Game.ItemInfo helmet = GameState.GetEquippedItem(TolvarItemDef.ItemCategory.Helmet);
            GameState.EquipItem(helmet, false, warrior);
            PlayerProbe.RunFrames(1, Frame);
            int holders = 0;
            foreach (Transform child in warrior.transform)
                if (child.name == "Helmet_item_110000")
                    holders++;
            Assert.AreEqual(1, holders, "a second helmet replaces the first");
        }

        [Test]
        public void ATapOnNothingTogglesTheGameScreensPanelAndATapOnAButtonDoesNot()
        {
            var screen = new GameObject("Game Screen");
            var holder = new GameObject(PlayerCharacterController.HudPanelName);
            holder.transform.parent = screen.transform;
            var panel = holder.AddComponent<UIPlainPanel>();
            panel.deactivateOnHide = true;
            hud.screen = screen.transform;
            Camera ui = GameObject.Find("UI Camera").camera;
            Vector3 nothing = ui.transform.position + new Vector3(-100f, 100f, 10f);
            Vector3 button = GameObject.Find("SkillButton2").transform.position;

            Touch(ui, nothing, 0);
            Touch(ui, nothing, 3);
            PlayerProbe.RunFrames(10, Frame);
            Assert.IsFalse(holder.active, "the first tap on nothing hides the panel");
            Touch(ui, button, 0);
            Touch(ui, button, 3);
            PlayerProbe.RunFrames(10, Frame);
            Assert.IsFalse(holder.active, "a tap on a button leaves it");
            Touch(ui, nothing, 0);
            Touch(ui, nothing, 3);
            PlayerProbe.RunFrames(10, Frame);
            Assert.IsTrue(holder.active, "the next tap on nothing shows it again");
            hud.screen = null;
            Object.Destroy(screen);
        }

        [Test]
        public void AHudFlyerSpeedsUpTowardsItsElementUnderTheMainCameraAndTellsTheHudOnArrival()
        {
            Camera ui = GameObject.Find("UI Camera").camera, main = Camera.main;
            var element = new GameObject("Gauge").transform;
            element.position = ui.transform.position + new Vector3(-60f, 80f, 10f);
            var flyer = new GameObject("Flyer").AddComponent<HudFlyer>();
            var sparkle = new GameObject("Sparkle").transform;
            sparkle.parent = flyer.transform;
            flyer.highQualityPart = sparkle;
            Vector3 start = warrior.transform.position + Vector3.up;
            flyer.transform.position = start;

            // The end lies under the element as the two cameras show it, at the battle camera's distance.
            Vector3 end = HudFlyer.EndPoint(element);
            Vector3 onMain = main.WorldToScreenPoint(end), onUi = ui.WorldToScreenPoint(element.position);
            Assert.AreEqual(onUi.x, onMain.x, 0.5f);
            Assert.AreEqual(onUi.y, onMain.y, 0.5f);
            Assert.AreEqual(main.GetComponent<CameraFollow>().distance, onMain.z, 0.5f);

            // Below the high quality levels the flyer leaves its sparkle off.
            int quality = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(1);
            flyer.Launch(element, 0.4f, 0.1f);
            PlayerProbe.RunFrames(4, Frame);
            QualityManager.Instance.SetLevel(quality);
            Assert.IsFalse(sparkle.gameObject.active, "the high quality part is off below the high levels");
            Assert.AreEqual(start, flyer.transform.position, "it waits out its delay");
            PlayerProbe.RunFrames(11, Frame);
            float along =
                Vector3.Dot(flyer.transform.position - start, (end - start).normalized) / (end - start).magnitude;
            Assert.AreEqual(0.125f, along, 0.06f, "half the time flown, an eighth of the way");
            Assert.AreEqual(0, hud.flyersArrived);
            Until(() => flyer == null, 0.5f, "arrival");
            Assert.AreEqual(1, hud.flyersArrived);
            Object.Destroy(element.gameObject);

            QualityManager.Instance.SetLevel(3);
            var bright = new GameObject("Bright Flyer").AddComponent<HudFlyer>();
            var glow = new GameObject("Glow").transform;
            glow.parent = bright.transform;
            bright.highQualityPart = glow;
            PlayerProbe.RunFrames(2, Frame);
            QualityManager.Instance.SetLevel(quality);
            Assert.IsTrue(glow.gameObject.active, "at the high levels it shows");
            Object.Destroy(bright.gameObject);
        }

        [Test]
        public void EveryWeaponOfTheItemTableHasAModelInBothRacesFolders()
        {
            var missing = new System.Collections.Generic.List<string>();
            foreach (TolvarItemDef.ItemType type in Enum.GetValues(typeof(TolvarItemDef.ItemType)))
            {
                TolvarItemDef.ItemData item = ItemDataTable.GetItemData(type);
                if (item == null || !item.IsWeapon())
                    continue;
                foreach (eRaceID race in new[] { eRaceID.R_Warrior, eRaceID.R_Ranger })
                {
                    string path = "Weapons/" + race + "/" + EquipmentView.ModelName(item.Key);
                    if (!(Resources.Load(path) is GameObject))
                        missing.Add(path);
                }
            }
            Assert.IsEmpty(missing);
            Assert.IsTrue(warrior.GetComponent<EquipmentView>().EquipWeapon("item_102031", 0));
            Assert.AreEqual("Blade item_102031(Clone)", warrior.weaponBone1.name,
                            "a better weapon is not the starter's");
        }

        [TestCase("Warrior_Stage")]
        [TestCase("Warrior_Character")]
        [TestCase("Ranger_Stage")]
        [TestCase("Ranger_Character")]
        public void TheRaceContextFindsTheFiguresUnderItsOwnNames(string name)
        {
            var figure = Resources.Load(name) as GameObject;
            Assert.IsNotNull(figure);
            Assert.IsNotNull(figure.GetComponent(typeof(ActorController)), "a character's figure");
        }

        // The application paused and resumed as the shell does it, through the player's pause, whose
        // message the publisher services' manager answers by letting the race context go of its
        // prefabs: every race keeps its figures, from the scene or the resources, and the next
        // spawn has its character.
        [Test]
        public void APauseAndResumeLeaveEveryRaceItsFigures()
        {
            var services = new GameObject("Publisher Services").AddComponent<QuellonManager>();
            TolvarRaceContext races = TolvarRaceContext.Instance;
            Transform warriorFigure = races.GetRaceEntry(eRaceID.R_Warrior).basePrefab;
            Transform rangerShowcase = races.GetRaceEntry(eRaceID.R_Ranger).showcasePrefab;
            CharacterRegistry.Instance.DestroyLocalCharacter();
            PlayerProbe.SetPaused(true);
            PlayerProbe.RunFrames(1, Frame);
            PlayerProbe.SetPaused(false);
            PlayerProbe.RunFrames(2, Frame);
            StringAssert.Contains("QuellonManager: application pause True", string.Join("\n", PlayerProbe.TakeLog()));
            Assert.IsTrue(warriorFigure != null && rangerShowcase != null, "no prefab is destroyed");
            Assert.AreSame(warriorFigure, races.GetRaceEntry(eRaceID.R_Warrior).basePrefab);
            Assert.AreSame(rangerShowcase, races.GetRaceEntry(eRaceID.R_Ranger).showcasePrefab);
            Assert.IsNotNull(Resources.Load("Warrior_Character") as GameObject, "the resources still hold the figure");
            Transform spawned =
                CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Start, Quaternion.identity);
            Assert.IsNotNull(spawned, "the warrior spawns after the pause");
            warrior = spawned.GetComponent<PlayerCharacterController>();
            Object.Destroy(services.gameObject);
        }

        [Test]
        public void TheRangersBowComesInItsRightHandFromItsRacesWeapons()
        {
            Transform prefab = TolvarRaceContext.Instance.GetRaceEntry(eRaceID.R_Ranger).basePrefab;
            var ranger = ((Transform)Object.Instantiate(prefab, new Vector3(3f, 0f, 7f), Quaternion.identity))
                             .GetComponent<RemoteCharacterController>();
            ranger.raceId = 2;
            Transform leftHeld = ranger.weaponBone2;
            Assert.IsTrue(ranger.GetComponent<EquipmentView>().EquipWeapon("item_100000", 0));
            Assert.AreEqual("Starter Bow(Clone)", ranger.weaponBone1.name);
            Assert.AreEqual("Hand R", ranger.weaponBone1.parent.name);
            Assert.AreSame(leftHeld, ranger.weaponBone2, "a ranger's left hand keeps what it held");
            Object.Destroy(ranger.gameObject);
        }

        [Test]
        public void AFingerOnTheFirstSkillButtonRunsTheComboWhileHeldAndAnUnassignedButtonStartsNothing()
        {
            Camera ui = GameObject.Find("UI Camera").camera;
            UIButton first = GameObject.Find("SkillButton1").GetComponent<UIButton>();
            UIButton second = GameObject.Find("SkillButton2").GetComponent<UIButton>();
            Assert.AreSame(first, warrior.skillButtons[0], "the warrior takes the scene's buttons");
            Assert.AreSame(second, warrior.skillButtons[1]);

            Touch(ui, first.transform.position, 0);
            Assert.AreEqual(0, warrior.pressedButton, "the press names the button under the finger");
            Assert.AreEqual(ActorState.Attack, warrior.state, "the press starts the combo");
            Assert.AreEqual((int)UIButton.ButtonState.Pressed, first.CurrentState);
            Until(() => warrior.comboStep == 2, 2f, "the third step while the finger stays");
            Assert.IsTrue(warrior.attackButtonHeld);
            Touch(ui, first.transform.position, 3);
            Assert.AreEqual(-1, warrior.pressedButton, "the lifted finger lets the button go");
            Assert.IsFalse(warrior.attackButtonHeld);
            Until(() => warrior.state == ActorState.Idle, 2f, "the end of the combo");

            Touch(ui, second.transform.position, 0);
            Assert.AreEqual(1, warrior.pressedButton);
            Assert.AreEqual(ActorState.Idle, warrior.state, "no action is assigned to the second button");
            Touch(ui, second.transform.position, 3);
            Assert.AreEqual(-1, warrior.pressedButton);
        }

        // The sound objects' effect sources, stopped and cleared, so a source that holds a clip
        // afterwards was given it by a play; a short clip may end between two frames of a slow run.
        static void ClearSoundPool()
        {
            foreach (AudioSource source in SoundObjectManager.Instance.GetComponentsInChildren<AudioSource>())
            {
                if (source == SoundObjectManager.Instance.musicSource)
                    continue;
                source.Stop();
                source.clip = null;
            }
        }

        // The effect source of the sound objects that was given the clip of that name, if any.
        static AudioSource SourceGiven(string clipName)
        {
            foreach (AudioSource source in SoundObjectManager.Instance.GetComponentsInChildren<AudioSource>())
                if (source != SoundObjectManager.Instance.musicSource && source.clip != null &&
                    source.clip.name == clipName)
                    return source;
            return null;
        }

        [Test]
        public void TheRunsFootstepsAndTheStepsCuePlayTheBuildsSoundsThroughTheSoundObjects()
        {
            ClearSoundPool();
            Tap(dummy.transform.position + new Vector3(-0.3f, -1f, 1.1f));
            Assert.AreEqual(ActorState.Run, warrior.state);
            Until(() => SourceGiven("Footstep") != null, 1f, "footstep");
            Until(() => warrior.state == ActorState.Idle, 4f, "arrival");

            ClearSoundPool();
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            Until(() => SourceGiven("Slash") != null, 0.5f, "swing at the step's cue");
            AudioClip swing = SourceGiven("Slash").clip;
            Assert.AreEqual(0.18f, swing.length, 0.005f, "the length sox gave it");
            Assert.AreEqual(22050, swing.frequency);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            Until(() => warrior.state == ActorState.Idle, 2f, "the end of the step");
        }

        // A zone's layer is the level designer's: on the ground's layer or the hittable one, the tap
        // still walks to the ground beneath it.
        [TestCase(10)]
        [TestCase(20)]
        public void ATapOnATriggerZoneWalksToTheGroundBeneathIt(int layer)
        {
            Vector3 ground = Start + new Vector3(1.5f, 0f, -1.5f);
            var zone = new GameObject("Zone over the ground");
            try
            {
                zone.layer = layer;
                zone.transform.position = ground;
                var volume = (BoxCollider)zone.AddComponent(typeof(BoxCollider));
                volume.isTrigger = true;
                volume.center = new Vector3(0f, 1f, 0f);
                volume.size = new Vector3(2f, 2f, 2f);
                PlayerProbe.RunFrames(1, Frame);
                Tap(ground);
                Assert.AreEqual(ActorState.Run, warrior.state, "the tap starts the walk");
                Assert.AreEqual(0f, warrior.moveTarget.y, 0.05f, "on the ground, not on the zone");
                Vector3 off = warrior.moveTarget - ground;
                off.y = 0f;
                Assert.Less(off.magnitude, 0.1f, "where the tap pointed");
            }
            finally
            {
                Object.Destroy(zone);
            }
        }

        // A tap on ground an actor hides from the camera walks there, unless the tap selects that
        // actor: the warrior's own body, a friend's or a felled one's is passed over, and so is an
        // enemy's for the warrior's race, whose taps select no one; another race aims at the enemy.
        [TestCase("the warrior", 1, false)]
        [TestCase("a friend", 2, false)]
        [TestCase("a felled enemy", 2, false)]
        [TestCase("an enemy", 1, false)]
        [TestCase("an enemy", 2, true)]
        public void ATapOnGroundAnActorHidesWalksThereUnlessItSelectsTheActor(string hider, int race, bool selects)
        {
            int dummyFaction = dummy.faction, warriorRace = warrior.raceId;
            ActorState dummyState = dummy.state;
            try
            {
                warrior.raceId = race;
                ActorController hiding = hider == "the warrior" ? (ActorController)warrior : dummy;
                if (hider == "a friend")
                    dummy.faction = warrior.faction;
                if (hider == "a felled enemy")
                    dummy.state = ActorState.Dead;
                // The warrior stands on its feet, the dummy on its middle.
                Vector3 middle = hiding.transform.position + (hiding == warrior ? Vector3.up * 0.9f : Vector3.zero);
                Ray sight =
                    new Ray(Camera.main.transform.position, (middle - Camera.main.transform.position).normalized);
                Vector3 ground = sight.origin + sight.direction * (-sight.origin.y / sight.direction.y);
                RaycastHit first;
                Assert.IsTrue(Physics.Raycast(sight, out first, Mathf.Infinity, (1 << 8) | (1 << 13)) &&
                                  first.transform == hiding.transform,
                              hider + " hides the tapped ground from the camera");

                Tap(ground);
                if (selects)
                {
                    Assert.AreSame(dummy.transform, warrior.target, "the tap selects the enemy");
                    Assert.AreNotEqual(ActorState.Run, warrior.state, "and walks nowhere");
                    return;
                }
                Assert.AreEqual(ActorState.Run, warrior.state, "the tap starts the walk");
                Vector3 off = warrior.moveTarget - ground;
                Assert.Less(off.magnitude, 0.1f,
                            "to the ground the tap pointed at, behind " + hider + " for race " + race + ", not " +
                                warrior.moveTarget);
            }
            finally
            {
                dummy.faction = dummyFaction;
                dummy.state = dummyState;
                warrior.raceId = warriorRace;
                warrior.SetTarget(null);
            }
        }

        // Skill, its button, what it launches; each cast from before the first dummy, facing it, and
        // told in the log with the number it struck and the kinds of projectile that ran.
        [TestCase(1, 2, "BoltFan, GroundBurstSpawner, LinearBolt",
                  TestName = "Whirlwind's ground bursts about the warrior and its fan of blades")]
        [TestCase(2, 3, "DelayedStrike, GroundZone, PathBolt, PathBoltSpawner",
                  TestName = "Ground Smash's slowing zone, its delayed strike on the target and its shards")]
        [TestCase(3, 4, "PathBolt, PathBoltSpawner",
                  TestName = "Dragon Fang's bolts along the skill arc from their spawner")]
        [TestCase(4, 3, "GroundBurstSpawner", TestName = "Shield Charge's bursts marching ahead")]
        [TestCase(5, 4, "BoltFan, LinearBolt", TestName = "Thunder Blade's fan of flying bolts")]
        public void EachSkillOfTheWarriorStrikesTheDummyWithWhatItLaunches(int skill, int button, string kinds)
        {
            CharacterRegistry.Instance.DestroyLocalCharacter();
            PlayerProbe.RunFrames(1, Frame);
            GameState.AddSkill((uint)skill, true);
            Vector3 before = dummy.transform.position - new Vector3(0f, 1f, 1.8f);
            Transform spawned =
                CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, before, Quaternion.identity);
            warrior = spawned.GetComponent<PlayerCharacterController>();
            warrior.useJoystick = false;
            PlayerProbe.RunFrames(3, Frame);
            Assert.IsTrue(warrior.actions[skill].learned, "the stored skill is on its button");
            Assert.AreEqual(1, warrior.actions[skill].kind, "a skill motion");
            warrior.mp = 1000f;
            PlayerProbe.TakeLog();
            float hp = DummiesHp();
            warrior.OnSkillButtonInput(button - 1, PlayerCharacterController.PointerPress);
            Assert.AreEqual(ActorState.AttackSpecial, warrior.state, "the button starts the skill's motion");
            warrior.OnSkillButtonInput(button - 1, PlayerCharacterController.PointerRelease);
            string told = null;
            bool launched = false;
            string unnamed = null;
            Until(
                () =>
                {
                    string[] lines = PlayerProbe.TakeLog();
                    launched |= Array.Exists(lines, line => line.Contains("] Skill " + skill + " launched|"));
                    unnamed = unnamed ?? Array.Find(lines, line => line.Contains("No path named"));
                    told = Array.Find(lines, line => line.Contains("Skill " + skill + " struck") ||
                                                     line.Contains("Skill " + skill + " missed"));
                    return told != null;
                },
                4f, "word of the cast");
            Assert.IsTrue(launched, "the launch is told before what it struck");
            Assert.IsNull(unnamed, "the stage has every path the projectiles shake the camera or fly by");
            StringAssert.IsMatch("Skill " + skill + " struck [0-9]+ actors? with " + kinds + @"\|", told);
            Assert.Less(DummiesHp(), hp, "the struck took the skill's damage");
            Until(() => warrior.state == ActorState.Idle, 3f, "the end of the motion");
        }

        // The packed warrior's first step leaves its after-image where the step began, in the pose
        // the warrior had there, while the warrior swings and walks on.
        [Test]
        public void AComboStepLeavesItsAfterImageWhereItBegan()
        {
            var root = (GhostRoot)warrior.ghostRoot;
            Assert.AreSame(warrior.gameObject, root.character, "the packed root is handed the warrior");
            GameObject ghost = warrior.ghostModels[0];
            Assert.IsFalse(ghost.active, "hidden until a step shows it");
            Transform upper = warrior.motion.upperBody;
            Vector3 start = warrior.transform.position;
            PlayerProbe.TakeLog();
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            Until(() => ghost.active, 1f, "the first step's after-image");
            Assert.IsTrue(Array.Exists(PlayerProbe.TakeLog(),
                                       line =>
                                           line.Contains("after-image Ghost 1 shows in the step of 'Warrior Slash 1'")),
                          "the first after-image is told");
            Transform own = ((SkinnedMeshRenderer)ghost.renderer).bones[1];
            Assert.AreEqual("Upper Body", own.name);
            Assert.IsTrue(own.IsChildOf(ghost.transform), "the image draws on bones of its own");
            Quaternion posed = own.localRotation;
            Vector3 pinned = ghost.transform.position;
            PlayerProbe.RunFrames(10, Frame);
            Assert.IsTrue(ghost.active, "still in its window");
            Assert.Less(Quaternion.Angle(posed, own.localRotation), 0.01f, "the image keeps the pose it took");
            Assert.Greater(Quaternion.Angle(posed, upper.localRotation), 5f, "while the warrior's swing goes on");
            Vector3 left = pinned - start, walked = warrior.transform.position - pinned;
            left.y = walked.y = 0f;
            Assert.Less(left.magnitude, 0.15f, "the image shows where the step began");
            // Pinned as the frame begins, it goes on with the warrior's own step of that frame alone.
            Assert.Less((ghost.transform.position - pinned).magnitude, 0.05f, "and stays there");
            Assert.Greater(walked.magnitude, 0.1f, "as the step's clip walks the warrior on");
            Assert.Greater(ghost.renderer.material.GetFloat("_Alpha"), 0.2f, "the image is drawn");
            Until(() => !ghost.active, 1f, "the end of the image's window");
        }

        // Ground Smash lurches the warrior's root bone forward and aside; the warrior's motion record
        // pins it, so that the body stays where the warrior stands, and the first pin is told.
        [Test]
        public void GroundSmashsLurchLeavesTheWarriorsBodyWhereItStands()
        {
            CharacterRegistry.Instance.DestroyLocalCharacter();
            PlayerProbe.RunFrames(1, Frame);
            GameState.AddSkill(2, true);
            Transform spawned =
                CharacterRegistry.Instance.CreateLocalCharacter(eRaceID.R_Warrior, 0, Start, Quaternion.identity);
            warrior = spawned.GetComponent<PlayerCharacterController>();
            warrior.useJoystick = false;
            PlayerProbe.RunFrames(3, Frame);
            warrior.mp = 1000f;
            Transform root = warrior.motion.rootBone;
            Assert.AreEqual("Root", root.name);
            Assert.IsTrue(warrior.motion.useRootMotion, "the packed record pins the root bone");
            PlayerProbe.TakeLog();
            warrior.OnSkillButtonInput(2, PlayerCharacterController.PointerPress);
            warrior.OnSkillButtonInput(2, PlayerCharacterController.PointerRelease);
            float farthest = 0f;
            for (int frame = 0; frame < 40; frame++)
            {
                PlayerProbe.RunFrames(1, Frame);
                farthest = Mathf.Max(farthest, new Vector2(root.localPosition.x, root.localPosition.z).magnitude);
            }
            Assert.Less(farthest, 1e-4f, "the root bone stays over the warrior every frame");
            string told = Array.Find(PlayerProbe.TakeLog(),
                                     line => line.Contains("'s model is held over it: its root bone was "));
            Assert.IsNotNull(told, "the clip moved the root bone, and the pin is told");
            Until(() => warrior.state == ActorState.Idle, 3f, "the end of the motion");
        }

        static float DummiesHp()
        {
            float sum = 0f;
            for (int i = 1; i <= 3; i++)
                sum += GameObject.Find("Dummy " + i).GetComponent<ActorController>().hp;
            return sum;
        }

        [Test]
        public void AScriptedWarriorWalksToADummyFightsFillsFeverAndRisesALevel()
        {
            // Ahead of the dummy on the warrior's side, away from the camera, so the tap is in view.
            Vector3 before = dummy.transform.position + new Vector3(-0.3f, -1f, 1.1f);
            Tap(before);
            Assert.AreEqual(ActorState.Run, warrior.state, "the tap on the ground starts the walk");
            Until(() => warrior.state == ActorState.Idle, 4f, "arrival");
            Vector3 there = warrior.transform.position - before;
            there.y = 0f;
            Assert.Less(there.magnitude, 0.3f, "the warrior stops at the tapped point");

            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerHeld);
            Until(() => warrior.comboStep == 2, 2f, "the third step");
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            Until(() => warrior.state == ActorState.Idle, 2f, "the end of the combo");
            Assert.AreEqual(3, hud.numbers.Count, "each step struck the dummy once");
            float dealt = hud.numbers[0] + hud.numbers[1] + hud.numbers[2];
            Assert.AreEqual(5000f - dealt, dummy.hp);
            Assert.AreEqual(3, warrior.comboCount);
            Assert.AreEqual(3f / warrior.feverThreshold, playerHud.feverFill, 1e-5f,
                            "the fever gauge fills hit by hit");

            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerPress);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerHeld);
            Until(() => warrior.feverActive, 30f, "fever");
            Assert.GreaterOrEqual(warrior.comboCount, warrior.feverThreshold);
            Assert.IsTrue(playerHud.fever);
            Assert.AreEqual(1.1f, warrior.animSpeedScale, 1e-5f);
            warrior.OnSkillButtonInput(0, PlayerCharacterController.PointerRelease);
            Until(() => warrior.state == ActorState.Idle, 3f, "the end of the held combos");

            uint low = 0, high = 0;
            LevelTable.GetExpRange(1, ref low, ref high);
            warrior.GainExp(high + 1);
            Assert.AreEqual(2u, GameState.GetLevel());
            Assert.AreEqual("2", playerHud.levelText);
        }
    }
}
