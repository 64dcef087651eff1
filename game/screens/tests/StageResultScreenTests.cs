using System;
using System.Linq;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;
using Morvask.Testing;
using Morvask.UIKit.Tests;
using Object = VarurIzorov.Object;
using eRaceID = TolvarRaceContext.eRaceID;

namespace Morvask.Screens.RootTests
{
    // The stage result as an offline stage's end activates it: what it shows and what it commits to
    // the save, from a local player whose run record the test fills.
    [TestFixture]
    public class StageResultScreenTests : RootFixture
    {
        const uint Potion = 900020, Unknown = 123456789;
        StageResultScreen m_Result;
        PlayerCharacterController m_Player;

        [SetUp]
        public void MakeTheScreen()
        {
            GameState.AddCharacter(1, eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetCurrency(100);
            GameState.SetUnlockedStage(4);
            GameState.SetSaveFlag(false);
            var character = Keep(new GameObject("Local Player"));
            character.active = false;
            m_Player = (PlayerCharacterController)character.AddComponent(typeof(PlayerCharacterController));
            m_Player.maxHp = 100;
            CharacterRegistry.Instance.LocalCharacter = character.transform;

            StageResultScreen.slotPrefab = MakeButton("Slot", new Vector3(5000, 0, 0)).gameObject;
            var screen = Keep(new GameObject("Stage Result"));
            screen.layer = UIKitPlayer.kUILayer;
            screen.active = false;
            m_Result = (StageResultScreen)screen.AddComponent(typeof(StageResultScreen));
            m_Result.titleText = MakeText("Title", screen.transform);
            m_Result.subtitleText = MakeText("Subtitle", screen.transform);
            m_Result.timeText = MakeText("Time", screen.transform);
            m_Result.goldText = MakeText("Gold", screen.transform);
            m_Result.expText = MakeText("Experience", screen.transform);
            m_Result.levelUpText = MakeText("Level Up", screen.transform);
            m_Result.continueButton = MakeButton("Continue", Vector3.zero);
            m_Result.continueButton.transform.parent = screen.transform;
            var stars = Keep(new GameObject("Stars"));
            stars.transform.parent = screen.transform;
            ((Renderer)stars.AddComponent("MeshRenderer")).sharedMaterial = UIKitPlayer.Atlas;
            m_Result.starSprite = stars.transform;
            m_Result.itemSlotParent = screen.transform;
            screen.active = true;
            Assert.IsFalse(screen.active, "the screen waits hidden for the stage's end");
        }

        [TearDown]
        public void LetTheCharacterGo()
        {
            CharacterRegistry.Instance.LocalCharacter = null;
            GameState.DeleteCharacter(1);
        }

        [Test]
        public void GainedItemsGetASlotEachInARowWithTheirCount()
        {
            // As a stage's UI camera, which sees fewer units than the menu's, scales the screen.
            m_Result.transform.localScale = new Vector3(0.5f, 0.5f, 0.5f);
            Finish(0, 4, true, 0, 0, Potion, 900021);
            var slots = m_Result.itemSlotParent.GetComponentsInChildren(typeof(UIButton), true)
                            .Cast<UIButton>()
                            .Where(b => b.gameObject.name.StartsWith("Slot"))
                            .ToArray();
            Assert.AreEqual(2, slots.Length);
            Assert.AreEqual(new Vector3(50, 0, -0.15f), slots[1].transform.localPosition,
                            "a slot's width and 10 apart");
            Assert.AreEqual(Vector3.one, slots[1].transform.localScale, "at its own scale in the screen's space");
            StringAssert.Contains(GameState.GetText("item_900020"), slots[0].Text);
            foreach (UIButton slot in slots)
                Keep(slot.gameObject);
        }

        void Finish(int mode, int stage, bool victory, int damage, int gold, params uint[] loot)
        {
            GameDataManager.Instance.PlayMode = mode;
            GameDataManager.Instance.StageNumber = stage;
            m_Player.runRecord.damageTaken = damage;
            m_Player.runRecord.currencyGained = gold;
            m_Player.runRecord.elapsed = 75.5f;
            foreach (uint type in loot)
                m_Player.runRecord.loot.Add(new ItemInfo { ItemType = type, Count = 2 });
            m_Result.IsVictory = victory;
            m_Result.gameObject.SetActiveRecursively(true);
        }

        static RXSaveData_v1.PerStageInfo Record(int stage)
        {
            return GameState.GetCurrentCharacter().Stages.FirstOrDefault(s => s.StageId == (uint)stage);
        }

        int ShownStars()
        {
            float offset = m_Result.starSprite.renderer.material.mainTextureOffset.x;
            return 3 - (int)System.Math.Round(offset / StageResultScreen.StarFrame);
        }

        [TestCase(0, 3, TestName = "no damage earns three stars")]
        [TestCase(199, 3, TestName = "just under twice the health earns three")]
        [TestCase(200, 2, TestName = "twice the health earns two")]
        [TestCase(319, 2, TestName = "just under 3.2 times earns two")]
        [TestCase(320, 1, TestName = "3.2 times the health earns one")]
        public void AWonStageIsRatedByTheDamageTakenAgainstTheHealth(int damage, int stars)
        {
            Finish(0, 4, true, damage, 0);
            Assert.AreEqual(stars, ShownStars(), "the strip's frame");
            Assert.AreEqual((Kind151)stars, Record(4).BestGrade);
        }

        [Test]
        public void AWonHighestStageShowsItsTimeAndGoldTakesTheItemsOpensTheNextStageAndSaves()
        {
            m_Player.runRecord.expGained = 23;
            Finish(0, 4, true, 50, 7, Potion);
            Assert.AreEqual("1:15", m_Result.timeText.Text);
            Assert.AreEqual("7", m_Result.goldText.Text, "no bonus outside play mode 3");
            Assert.AreEqual("23", m_Result.expText.Text, "the experience the run earned");
            Assert.AreEqual(100, GameState.GetCurrency(), "the gold was counted during the stage");
            Assert.AreEqual(2, GameState.FindItem(Potion).Count, "the gained items went into the inventory");
            Assert.IsTrue(GameState.GetItemNotice());
            Assert.AreEqual(5, GameState.GetUnlockedStage());
            Assert.IsFalse(GameState.IsDirty(), "saved");
            Assert.IsTrue(GameDataManager.Instance.PlaySuspended, "the player's input stops under the screen");
            StringAssert.Contains("4", m_Result.titleText.Text);
        }

        [Test]
        public void ALostStageOpensNothingAndKeepsItsBestRating()
        {
            GameState.GetStageEntry(4).BestGrade = (Kind151)2;
            Finish(0, 4, false, 0, 0);
            Assert.AreEqual(0, ShownStars(), "the strip's empty frame");
            Assert.AreEqual((Kind151)2, Record(4).BestGrade, "the best rating is not lowered");
            Assert.AreEqual(4, GameState.GetUnlockedStage(), "a defeat unlocks no stage");
        }

        [Test]
        public void TheStagesEndTellsTheOutcomeAndShowsTheScreen()
        {
            GameDataManager.Instance.PlayMode = 0;
            GameDataManager.Instance.StageNumber = 4;
            var root = (StageUiRoot)Keep(new GameObject("UI Root")).AddComponent(typeof(StageUiRoot));
            root.resultPanel = m_Result.gameObject;
            m_Result.IsVictory = true;
            root.ShowResult(false);
            Assert.IsTrue(m_Result.gameObject.active);
            Assert.AreEqual(4, GameState.GetUnlockedStage(), "told it was lost, it opens nothing");
            Assert.AreEqual(0, ShownStars());
        }

        [Test]
        public void AnEarlierStageOpensNothingMore()
        {
            Finish(0, 2, true, 0, 0);
            Assert.AreEqual(4, GameState.GetUnlockedStage());
            Assert.AreEqual((Kind151)3, Record(2).BestGrade);
        }

        [TestCase(7, 1u, 14, 900020u, TestName = "7 gold pays 1, stage 14 gives the first reward")]
        [TestCase(0, 0u, 15, 900021u, TestName = "0 gold pays 0, stage 15 gives the second")]
        [TestCase(13, 3u, 30, 900022u, TestName = "13 gold pays 3, stage 30 gives the third")]
        public void PlayModeThreePaysAFifthMoreGoldAndARewardItemAndKeepsItsOwnRating(int gold, uint bonus, int stage,
                                                                                      uint reward)
        {
            GameState.SetUnlockedStage((uint)stage);
            Finish(3, stage, true, 0, gold);
            Assert.AreEqual(100 + bonus, GameState.GetCurrency());
            Assert.AreEqual(gold + " + " + bonus, m_Result.goldText.Text);
            Assert.AreEqual(1, GameState.FindItem(reward).Count);
            Assert.AreEqual((Kind151)3, Record(stage).BestGradeMode3);
            Assert.AreEqual((Kind151)0, Record(stage).BestGrade, "the normal rating is left alone");
        }

        [Test]
        public void AResultShownAgainCountsItsBonusAndRewardOnce()
        {
            GameState.SetUnlockedStage(14);
            Finish(3, 14, true, 0, 7);
            m_Result.gameObject.SetActiveRecursively(false);
            m_Result.gameObject.SetActiveRecursively(true);
            Assert.AreEqual(101, GameState.GetCurrency(), "the bonus once");
            Assert.AreEqual(1, GameState.FindItem(900020u).Count, "the reward once");
            Assert.AreEqual("7 + 1", m_Result.goldText.Text);
        }

        [Test]
        public void AnItemWithoutADefinitionEndsThePassBeforeTheRatingAndTheSave()
        {
            GameState.SaveGame();
            Finish(0, 4, true, 0, 0, Unknown, Potion);
            Assert.IsNull(GameState.FindItem(Potion), "the items after it are not taken");
            Assert.AreEqual(4, GameState.GetUnlockedStage());
            Assert.IsNull(Record(4), "no rating");
            CollectionAssert.IsNotEmpty(UIKitPlayer.TakeErrors(), "the missing definition is logged");
        }

        // The screen laid out as its scene places it, drawn by the UI camera and compared with the
        // kept picture within a tolerance.
        [Test]
        public void AWonStageLooksAsKept()
        {
            const int Width = 320, Height = 240;
            ((UIButton)StageResultScreen.slotPrefab.GetComponent(typeof(UIButton))).width = 150;
            Transform screen = m_Result.transform;
            m_Result.titleText = Drawn("Title", screen, 0, 100);
            m_Result.subtitleText = Drawn("Subtitle", screen, 0, 80);
            m_Result.levelUpText = Drawn("Level Up", screen, 0, 60);
            m_Result.levelUpText.Text = GameState.GetText("player_level_up");
            UIButton stars = MakeButton("Star Strip", Vector3.zero);
            stars.transform.parent = screen;
            stars.transform.localPosition = new Vector3(0, 0, 0);
            m_Result.starSprite = stars;
            m_Result.timeText = Drawn("Time", screen, -60, 30);
            m_Result.goldText = Drawn("Gold", screen, 60, 30);
            m_Result.continueButton.transform.localPosition = new Vector3(0, -90, 0);
            m_Result.itemSlotParent = Keep(new GameObject("Slots")).transform;
            m_Result.itemSlotParent.position = new Vector3(-80, -40, 0);
            m_Player.runRecord.skillNoticePending = true;
            Finish(0, 4, true, 250, 7, Potion, 900021);
            foreach (Component slot in m_Result.itemSlotParent.GetComponentsInChildren(typeof(UIButton), true))
                Keep(slot.gameObject);
            UIKitPlayer.Run(2);
            Texture2D shot = ScenePicture.Take(UIKitPlayer.UICamera, Width, Height);
            string differences =
                ScenePicture.Differences(shot, Environment.GetEnvironmentVariable("STAGE_RESULT_REFERENCE"),
                                         Environment.GetEnvironmentVariable("STAGE_RESULT_SHOT"));
            Object.DestroyImmediate(shot);
            Assert.IsNull(differences);
        }

        // A text drawn as the scene's are: a mesh in the UI manager's font, centred on its place.
        SpriteText Drawn(string name, Transform parent, float x, float y)
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = parent;
            gameObject.transform.localPosition = new Vector3(x, y, 0);
            gameObject.AddComponent(typeof(MeshFilter));
            ((Renderer)gameObject.AddComponent(StandaloneQuad.MeshRendererClass)).sharedMaterial =
                UIKitPlayer.Manager.fallbackFontMaterial;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = UIKitPlayer.Manager.fallbackFontDefinition;
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.pixelPerfect = true;
            text.SetAnchor(4);
            text.SetAlignment(1);
            return text;
        }

        [Test]
        public void ClearTimesDropTheFraction()
        {
            Assert.AreEqual("59:59", StageResultScreen.ClearTime(3599.9f));
            Assert.AreEqual("0:00", StageResultScreen.ClearTime(0.4f));
        }

        [Test]
        public void StageTwoAsksForAReviewOnceBeforeContinuing()
        {
            Finish(0, 2, true, 0, 0);
            m_Result.OnContinueButton();
            ModalDialogController question = UnityObjects.FindShown();
            Keep(question.gameObject);
            Assert.AreEqual(GameState.GetText("unused_review"), question.messageText.Text);
            Assert.IsTrue(m_Result.reviewPromptShown);
            question.OnSecondButton();
            Assert.IsFalse(GameState.GetSaveFlag(), "cancelling changes nothing in the save");
        }

        // The question keeps the part of the screen it has in the menu whatever the UI camera shows:
        // the stage's 240 units from top to bottom or the menu's 640. Both its buttons show, its
        // title and captions are one font texel a pixel of that camera, and the cancel takes a tap at
        // its drawn place, leaving the save as it was.
        [TestCase(120f, TestName = "under a stage's camera")]
        [TestCase(320f, TestName = "under the menu's camera")]
        public void TheReviewQuestionFitsTheCameraAndItsCancelAnswersATap(float cameraSize)
        {
            Camera camera = UIKitPlayer.UICamera;
            float size = camera.orthographicSize;
            camera.orthographicSize = cameraSize;
            try
            {
                Finish(0, 2, true, 0, 0);
                m_Result.OnContinueButton();
                ModalDialogController question = UnityObjects.FindShown();
                Keep(question.gameObject);
                Assert.AreEqual(cameraSize / UIRootController.DialogCameraSize, question.transform.lossyScale.x, 1e-4f);
                UIKitPlayer.Run(2);
                foreach (UIButton button in new[] { question.firstButton, question.secondButton })
                {
                    Vector3 place = camera.WorldToViewportPoint(button.transform.position);
                    Assert.That(place.x > 0.05f && place.x < 0.95f && place.y > 0.05f && place.y < 0.95f,
                                button.name + " shows on the screen, at " + place);
                }
                float unitsPerPixel = 2 * cameraSize / camera.pixelHeight;
                foreach (UIButton control in new[] { question.titleControl, question.firstButton,
                                                     question.secondButton })
                {
                    SpriteText label = control.label;
                    Assert.IsNotNull(label, control.name + " has its caption");
                    float texelPixels = label.WorldUnitsPerTexel * label.transform.lossyScale.y / unitsPerPixel;
                    Assert.AreEqual(1f, texelPixels, 0.01f, control.name + "'s caption: one font texel a pixel");
                }
                Finger.View = camera;
                Ray tap = camera.ScreenPointToRay(camera.WorldToScreenPoint(question.secondButton.transform.position));
                string[] under = Physics.RaycastAll(tap, camera.farClipPlane)
                                     .Select(hit => hit.collider.gameObject)
                                     .Where(touched => touched.transform.IsChildOf(question.transform))
                                     .Select(touched => touched.name)
                                     .ToArray();
                CollectionAssert.AreEqual(new[] { question.secondButton.name }, under,
                                          "only the cancel lies under the tap");
                Finger.Tap(question.secondButton.transform.position);
                UIKitPlayer.Run(2);
                Assert.IsTrue(question == null, "the answer closes the question");
                Assert.IsFalse(GameState.GetSaveFlag(), "cancelling changes nothing in the save");
            }
            finally
            {
                camera.orthographicSize = size;
            }
        }
    }
}
