using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // A clipped text channel on the kit's UI camera, as the chat's lines are drawn: its log keeps
    // the newest lines that fit its clipping, whichever end they join, and never runs out of it.
    [TestFixture]
    public class ClippedLogTests : RootFixture
    {
        [TestCase(TextOrder.Append, "Line 4\nLine 5\nLine 6")]
        [TestCase(TextOrder.Prepend, "Line 6\nLine 5\nLine 4")]
        public void AClippedLogDropsItsOldestLinesToStayInsideItsClipping(TextOrder order, string kept)
        {
            SpriteText text = MakeText("Chat Lines", null);
            text.RenderCamera = UIKitPlayer.UICamera;
            text.pixelPerfect = true;
            text.Text = "Line 1";
            float line = text.UnclippedTopLeft.y - text.UnclippedBottomRight.y;
            text.Text = "Line 1\nLine 2";
            float pitch = text.UnclippedTopLeft.y - text.UnclippedBottomRight.y - line;
            float top = text.UnclippedTopLeft.y;
            text.Text = "";
            Assert.Greater(pitch, 0f, "the lines measured");
            float height = line + 2.5f * pitch;
            var channel = new TextChannel { name = "Chat", template = text,
                                            order = order, holdTime = 60,
                                            fadeTime = 1,  hasShadow = false,
                                            clip = true,   clipRect = new Rect(-1000, top - height, 2000, height) };
            var holder = Keep(new GameObject("Channels"));
            holder.active = false;
            var manager = (NamedSpawnManager)holder.AddComponent(typeof(NamedSpawnManager));
            manager.entries = new[] { channel };
            holder.active = true;
            for (int i = 1; i <= 6; i++)
                manager.Spawn("Chat", "Line " + i);
            Assert.AreEqual(kept, text.Text);
            Assert.LessOrEqual(text.UnclippedTopLeft.y, channel.clipRect.yMax);
            Assert.GreaterOrEqual(text.UnclippedBottomRight.y, channel.clipRect.yMin);
        }
    }
}
