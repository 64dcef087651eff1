using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // Light groups about the character, culled by their distance on the ground plane.
    [TestFixture]
    public class SceneLightControllerTests
    {
        readonly SceneMaker scene = new SceneMaker();
        int previousQuality;

        [TearDown]
        public void ClearTheScene()
        {
            QualityManager.Instance.SetLevel(previousQuality);
            scene.Clear();
        }

        GameObject Group(string name, Vector3 at)
        {
            GameObject group = scene.Make(name);
            group.tag = SceneLightController.LightGroupTag;
            group.transform.position = at;
            GameObject lamp = scene.Make(name + " lamp");
            lamp.AddComponent(typeof(Light));
            lamp.transform.parent = group.transform;
            return group;
        }

        [TestCase(2, true)]
        [TestCase(0, false)]
        public void GroupsNearTheCharacterStayAtEveryQuality(int quality, bool lightsOn)
        {
            previousQuality = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(quality);
            GameObject near = Group("Near", new Vector3(31f, 0f, 0f));
            GameObject high = Group("High", new Vector3(0f, 50f, 0f));
            GameObject edge = Group("Edge", new Vector3(30f, 0f, 10f));
            GameObject tagged = scene.Make("Lamp");
            tagged.tag = SceneLightController.LightTag;
            var lamp = (Light)tagged.AddComponent(typeof(Light));
            var lights = scene.Add<SceneLightController>("Character");
            lights.ApplyQuality();
            Assert.IsTrue(near.active, "culled in the same frame");
            Assert.IsTrue(high.active, "height is not counted");
            Assert.IsFalse(edge.active, "the range is strict");
            Assert.AreEqual(LightRenderMode.ForceVertex, lamp.renderMode);
            Assert.AreEqual(lightsOn, lamp.enabled);
            Assert.AreEqual(lightsOn, near.GetComponentInChildren<Light>().enabled);
            lights.transform.position = new Vector3(100f, 0f, 0f);
            scene.Run(1.9f);
            Assert.IsTrue(near.active, "checked again only after the interval");
            scene.Run(0.2f);
            Assert.IsFalse(near.active);
        }
    }
}
