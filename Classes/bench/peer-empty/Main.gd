extends Node
var frames = 0
var limit = 1
func _ready():
	for a in OS.get_cmdline_args():
		if a.begins_with("--frames="):
			limit = int(a.substr(9))
func _process(_delta):
	frames += 1
	if frames >= limit:
		get_tree().quit()
